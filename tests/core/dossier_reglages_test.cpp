// The settings folder holds the preferences, the server settings and the error records: when the
// program makes it (and any missing folder above it), no other account may enter, whatever the
// umask.
#include "aide_dossiers.h"
#include "quorvane/core/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct SettingsFolder : dossiers_temporaires {};

int mode_de(const QString& chemin)
{
    struct stat st;
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

TEST_F(SettingsFolder, MadeForTheAccountAloneWhateverTheUmask)
{
    for (const mode_t masque : {mode_t(0), mode_t(002), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(masque);
        const QString parent = tmp.filePath(QStringLiteral("nouveau"));
        ASSERT_TRUE(QDir(parent).removeRecursively());
        const QString appdata = parent + QStringLiteral("/config");
        ::setenv("QUORVANE_APPDATA_DIR", QFile::encodeName(appdata).constData(), 1);
        const mode_t avant = ::umask(masque);
        const QString d = preferences::dossier_preferences(preferences::mode_preferences::exporte);
        ::umask(avant);
        EXPECT_EQ(d, appdata + QStringLiteral("/Quorvane"));
        for (const QString& c : {parent, appdata, appdata + QStringLiteral("/Quorvane")})
            EXPECT_EQ(mode_de(c), 0700) << c.toStdString() << ' ' << std::oct << mode_de(c);
    }
}
