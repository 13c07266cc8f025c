#include "platform/PageFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <memory>

namespace platform::PageFonts {
namespace {

bool Installed(const QString& family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool has = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, has);
    return has;
}

}  // namespace

Substitute substitute(const QString& face)
{
    if (face.isEmpty() || Installed(face))
        return {face, 1.0};
    const QString f = face.toLower();
    if (f == QLatin1String("cordia new") || f == QLatin1String("cordiaupc"))
        return {QStringLiteral("Garuda"), 0.68};
    if (f == QLatin1String("angsana new") || f == QLatin1String("angsanaupc"))
        return {QStringLiteral("Norasi"), 0.67};
    if (f == QLatin1String("tahoma") || f == QLatin1String("ms sans serif"))
        return {QStringLiteral("Loma"), 1.0};
    return {face, 1.0};
}

QFont resolve(const QString& face, double points, bool bold, bool strike)
{
    // Fonts are asked for thousands of times per document; each kind is built once.
    static QHash<PageFontSpec, QFont> built;
    const PageFontSpec key{face, points, bold, strike};
    const auto it = built.constFind(key);
    if (it != built.constEnd())
        return *it;
    const Substitute sub = substitute(face);
    QFont font(sub.family);
    // Missing Cordia New at 16 points gives 16 x 20 x 0.68 = 217.6, so 218 pixels. The floor of 1
    // is there because Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, qRound(points * 20.0 * sub.factor)));
    font.setBold(bold);
    font.setStrikeOut(strike);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(true);
    built.insert(key, font);
    return font;
}

const QFontMetricsF& metrics(const PageFontSpec& s)
{
    // Entries are held by pointer so that a returned reference survives the table growing.
    thread_local QHash<PageFontSpec, std::shared_ptr<QFontMetricsF>> known;
    auto it = known.constFind(s);
    if (it == known.constEnd())
        it = known.insert(s, std::make_shared<QFontMetricsF>(resolve(s)));
    return **it;
}

}  // namespace platform::PageFonts
