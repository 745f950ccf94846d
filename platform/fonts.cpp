#include "platform/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "platform/checked.h"

namespace df {

namespace {

// Wine's own font folder, where fonts-wine puts its Windows look-alikes.
constexpr const char* kWineFonts[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

// 8 point at 96 dpi, as Windows sizes its user-interface fonts.
constexpr int kPixelSize = 11;

QFont FontOrSansSerif(const QString& family) {
    LoadProgramFonts();
    QFont font;
    if (QFontDatabase::families().contains(family)) {
        font.setFamily(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kPixelSize);
    return font;
}

} // namespace

void LoadProgramFonts() {
    static const bool loaded = [] {
        FpuFlagsKeeper keep;
        for (const char* file : kWineFonts) {
            // A missing file gives -1, which leaves the fallback in place.
            QFontDatabase::addApplicationFont(QString::fromUtf8(file));
        }
        return true;
    }();
    (void)loaded;
}

QFont WindowFont() {
    FpuFlagsKeeper keep;
    return FontOrSansSerif(QStringLiteral("Tahoma"));
}

QFont AboutFont() {
    FpuFlagsKeeper keep;
    return FontOrSansSerif(QStringLiteral("MS Sans Serif"));
}

} // namespace df
