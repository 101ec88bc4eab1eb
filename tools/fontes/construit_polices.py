#!/usr/bin/env python3
"""Builds the barcode fonts of the catalogue from the encoders' glyph tables.

Every glyph draws exactly the bars and spaces of its table row: '1'/'0' one bar/space module,
'B'/'S' a wide bar/space (three modules), 'b'/'s' a narrow one. The module is a whole number
of font units, chosen so that at the nominal size it measures what the sizing of the
create-one page expects (3 dots at 300 dpi for the 1D fonts, 4 for EAN/UPC, the fixed
magnifications of ITF-14 and GS1-128). The caption variants draw each glyph's caption under
its bars, with the outlines of a caption font given on the command line.

  construit_polices.py --glyphes glyphes.json --sortie DIR [--legende F] [--legende-gras F]
                       [--legende-leger F] [--noms NAME ...] [--essai [--libres NAME ...]]

A family whose table is empty yields no font. --essai builds, for the names given, small
fonts with a fixed table (digits and capitals), for the tests of font installation.
"""
import argparse
import json
import os
import sys
from fractions import Fraction

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

# The catalogue: family, caption letter, nominal sizes (walk order).
LEGENDE = (24, 30, 36, 48, 60, 72, 84)
SANS_LEGENDE = (12, 18, 24, 36, 48, 60, 72)
EAN_LEGENDE = (30, 36, 48, 60, 72, 84)
CATALOGUE = [
    ("C128Q", "A", LEGENDE), ("C128Q", "B", LEGENDE), ("C128Q", "C", LEGENDE),
    ("C128Q", "N", SANS_LEGENDE), ("Ean128Q", "N", (56, 57, 58, 59, 60, 90)),
    ("C39Q", "L", LEGENDE), ("C39Q", "N", SANS_LEGENDE),
    ("CodQ", "L", LEGENDE), ("CodQ", "N", SANS_LEGENDE),
    ("E25Q", "L", LEGENDE), ("E25Q", "N", SANS_LEGENDE),
    ("ItfQ", "N", (75, 84, 96, 108, 120, 132, 144)),
    ("S25Q", "L", LEGENDE), ("S25Q", "N", SANS_LEGENDE),
    ("EanQ", "G", EAN_LEGENDE), ("EanQ", "L", EAN_LEGENDE),
    ("EanQ", "N", (18, 24, 36, 48, 60, 72)), ("EanQ", "R", EAN_LEGENDE),
    ("MsiQ", "L", LEGENDE), ("MsiQ", "N", SANS_LEGENDE),
    ("UpcQ", "L", EAN_LEGENDE),
]
NOMS = [(f"{famille}{taille}{lettre}", famille, taille, lettre)
        for famille, lettre, tailles in CATALOGUE for taille in tailles]
assert len(NOMS) == 141 and len({n for n, *_ in NOMS}) == 141

LARGE = 3                      # wide:narrow ratio of the wide/narrow families
HAUTEUR_BARRES = Fraction(1)   # bars: from the baseline up to one em
ZONE_LEGENDE = 10              # modules under the baseline that hold the caption
HAUTEUR_LEGENDE = 7            # modules of caption text height
# GS1-128 fonts: X-dimension in mm at the nominal size (90 at 100 %: 1 mm).
X_GS1_128_MM = {56: Fraction(25, 100), 57: Fraction(30, 100), 58: Fraction(40, 100),
                59: Fraction(50, 100), 60: Fraction(60, 100), 90: Fraction(1)}


def module_em(famille, taille):
    """The module as a fraction of the em."""
    if famille in ("EanQ", "UpcQ"):
        points = Fraction(4 * 72, 300)          # 4 dots at 300 dpi
    elif famille == "ItfQ":
        points = Fraction(taille, 3) * Fraction(72, 1000)   # X = size / 3 mils
    elif famille == "Ean128Q":
        points = X_GS1_128_MM[taille] * 72 / Fraction(254, 10)
    else:
        points = Fraction(3 * 72, 300)          # 3 dots at 300 dpi
    return points / taille


def unites(famille, taille):
    """(units per em, module in units): the module is a whole number of units exactly."""
    m = module_em(famille, taille)
    j = 1
    while m.denominator * j < 1000:
        j += 1
    upm = m.denominator * j
    if upm > 16384:
        raise SystemExit(f"no exact em for {famille}{taille}")
    return upm, m.numerator * j


def largeurs(elements, module):
    """Runs of (is_bar, width in units) of an element string."""
    runs = []
    for e in elements:
        if e in "1Bb":
            barre = True
        elif e in "0Ss":
            barre = False
        else:
            raise SystemExit(f"unknown element {e!r}")
        largeur = module * (LARGE if e in "BS" else 1)
        if runs and runs[-1][0] == barre:
            runs[-1][1] += largeur
        else:
            runs.append([barre, largeur])
    return runs


class SourceLegende:
    """The outlines of a caption font, scaled into our glyphs."""

    def __init__(self, chemin):
        self.police = TTFont(chemin)
        self.jeu = self.police.getGlyphSet()
        self.cmap = self.police.getBestCmap()
        os2 = self.police["OS/2"]
        self.hauteur = getattr(os2, "sCapHeight", 0) or int(self.police["head"].unitsPerEm * 0.73)

    def dessine(self, pen, texte, gauche, largeur, bas, hauteur):
        noms = [self.cmap.get(ord(c)) for c in texte]
        if not texte or any(n is None for n in noms):
            return
        echelle = hauteur / self.hauteur
        total = sum(self.jeu[n].width for n in noms) * echelle
        if total > largeur * 0.95:
            echelle *= largeur * 0.95 / total
            total = largeur * 0.95
        x = gauche + (largeur - total) / 2
        for n in noms:
            enregistre = DecomposingRecordingPen(self.jeu)
            self.jeu[n].draw(enregistre)
            enregistre.replay(TransformPen(pen, (echelle, 0, 0, echelle, x, bas)))
            x += self.jeu[n].width * echelle


def construit(nom, famille, taille, lettre, glyphes, legende, sortie):
    upm, module = unites(famille, taille)
    avec_legende = lettre != "N" and legende is not None
    haut = int(HAUTEUR_BARRES * upm)
    descente = ZONE_LEGENDE * module if avec_legende else 0
    ordre = [".notdef"]
    dessins = {".notdef": TTGlyphPen(None).glyph()}
    avances = {".notdef": (0, 0)}
    cmap = {}
    for g in glyphes:
        code = int(g["c"])
        nom_glyphe = f"u{code:04X}"
        if nom_glyphe in dessins:
            continue
        pen = TTGlyphPen(None)
        elements = "" if (g.get("v") and lettre == "N") else g["e"]
        x = 0
        for barre, largeur in largeurs(elements, module):
            if barre:
                pen.moveTo((x, 0))
                pen.lineTo((x, haut))
                pen.lineTo((x + largeur, haut))
                pen.lineTo((x + largeur, 0))
                pen.closePath()
            x += largeur
        if avec_legende and g.get("l"):
            legende.dessine(pen, g["l"], 0, max(x, module * 7), -(ZONE_LEGENDE - 1.5) * module,
                            HAUTEUR_LEGENDE * module)
        ordre.append(nom_glyphe)
        dessins[nom_glyphe] = pen.glyph()
        avances[nom_glyphe] = (x, 0)
        cmap[code] = nom_glyphe

    fb = FontBuilder(upm, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(ordre)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(dessins)
    # The left side bearing is the outline's left edge, as rasterisers expect.
    glyf = fb.font["glyf"]
    for n in ordre:
        g = glyf[n]
        if g.numberOfContours != 0:
            g.recalcBounds(glyf)
            avances[n] = (avances[n][0], g.xMin)
    fb.setupHorizontalMetrics(avances)
    fb.setupHorizontalHeader(ascent=haut, descent=-descente)
    fb.setupNameTable({"familyName": nom, "styleName": "Regular", "uniqueFontIdentifier": nom,
                       "fullName": nom, "psName": nom, "version": "Version 6.0"})
    fb.setupOS2(sTypoAscender=haut, sTypoDescender=-descente, sTypoLineGap=0,
                usWinAscent=haut, usWinDescent=descente, fsType=0, achVendID="QVNE",
                sCapHeight=haut, sxHeight=haut)
    fb.setupPost()
    fb.setupHead(unitsPerEm=upm, created=0x7C259DC0, modified=0x7C259DC0, fontRevision=6.0)
    fb.save(os.path.join(sortie, nom + ".ttf"))


def table_essai():
    chiffres = [{"c": ord(c), "e": "1011001", "l": c} for c in "0123456789"]
    lettres = [{"c": ord(c), "e": "BsbSb", "l": c} for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    return chiffres + lettres


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--glyphes")
    p.add_argument("--sortie", required=True)
    p.add_argument("--legende")
    p.add_argument("--legende-gras")
    p.add_argument("--legende-leger")
    p.add_argument("--noms", nargs="*")
    p.add_argument("--essai", action="store_true")
    p.add_argument("--libres", nargs="*", default=[],
                   help="with --essai: further fonts whose family is any given text")
    a = p.parse_args()

    os.makedirs(a.sortie, exist_ok=True)
    for f in os.listdir(a.sortie):
        if f.endswith(".ttf"):
            os.remove(os.path.join(a.sortie, f))
    tables = {}
    if a.glyphes:
        with open(a.glyphes, encoding="utf-8") as f:
            tables = json.load(f)

    def source(chemin):
        return SourceLegende(chemin) if chemin and os.path.exists(chemin) else None

    normale = source(a.legende)
    legendes = {"G": source(a.legende_gras) or normale, "R": source(a.legende_leger) or normale}

    voulus = set(a.noms) if a.noms else None
    faites = 0
    for nom, famille, taille, lettre in NOMS:
        if voulus is not None and nom not in voulus:
            continue
        glyphes = table_essai() if a.essai else tables.get(famille, [])
        if not glyphes:
            continue
        jeu = tables.get("legendes_" + famille, {}).get(lettre) if not a.essai else None
        if jeu is not None:
            # A Code 128 set font: each glyph shows its character in that set.
            par_code = {int(c): l for c, l in jeu}
            glyphes = [dict(g, l=par_code.get(int(g["c"]), "")) for g in glyphes]
        construit(nom, famille, taille, lettre, glyphes, legendes.get(lettre, normale), a.sortie)
        faites += 1
    for nom in a.libres if a.essai else []:
        construit(nom, "C39Q", 36, "N", table_essai(), None, a.sortie)
        faites += 1
    print(f"{faites} fonts built into {a.sortie}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
