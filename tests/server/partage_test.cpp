// A server tree that other accounts share: nothing the server writes there is writable by them,
// whatever the umask, and an internal instruction is taken only from the server's own file.
#include "support.h"

#include "quorvane/essais/autre_compte.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace serveur;
using test_serveur::fichier_utf8;

namespace {

class SharedTree : public test_serveur::ServeurTest {};

} // namespace

TEST_F(SharedTree, NothingWrittenIsWritableByOthersWhateverTheUmask)
{
    const essais::umask_temporaire masque(0);
    cree_arbre();

    // A scanned request, a command line's result file and an error record.
    const QString demande = instructions() + "/a.txt";
    ecrit(demande, fichier_utf8("8", "P0110", "123\n"));
    EXPECT_EQ(serveur_traite_fi_tous(demande, origine_scan), QString());
    ASSERT_TRUE(serveur_multi_write(resultats() + "/Result_9.txt", 0, QStringLiteral("x"), QStringLiteral("U8"), 100));
    serveur_erreur_contextualise_enregistre_si_necessaire(QStringLiteral("a failure"));

    struct cas { QString chemin; int plafond; };
    const cas table[] = {
        {principal(), 0755},
        {resultats(), 0755},
        {erreurs(), 0755},
        {principal() + "/Quorvane.version", 0644},
        {principal() + "/Quorvane.path_mac", 0644},
        {principal() + "/Quorvane.path_u8", 0644},
        {principal() + "/Quorvane.path_u16", 0644},
        {resultats() + "/Result_8.txt", 0644},
        {resultats() + "/Result_9.txt", 0644},
        {serveur_fi_fichier_erreurs_depot("import"), 0644},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.chemin.toStdString());
        const int mode = essais::mode_de(c.chemin);
        ASSERT_GE(mode, 0);
        EXPECT_EQ(mode & ~c.plafond, 0) << std::oct << mode;
    }
    // Clients may be let in to drop their requests, but then none removes another's.
    const int mode = essais::mode_de(instructions());
    EXPECT_TRUE((mode & 022) == 0 || (mode & S_ISVTX)) << std::oct << mode;
}
