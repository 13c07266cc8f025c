/*
 * Builds the files of a small download site and the settings that lead to it. Each table function
 * lays out its rows with the fixed-width line helper and encodes them with ansiLines;
 * WriteDemoSite makes the folders first, then stores those bytes and the listing page under
 * refsite. The listing and the files written must name the same set, and DownloadAddress must
 * match the folder path below refsite, since download.ini carries that address.
 */
#include "schema/DemoRefSite.h"

#include "platform/Codec874.h"
#include "platform/Error.h"
#include "platform/Zip.h"

#include <QDir>
#include <QSaveFile>
#include <initializer_list>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace DemoRefSite {
namespace {

// A fixed-width line: each field at its 1-based position, blanks between.
QString line(std::initializer_list<std::pair<int, QString>> fields, int length)
{
    // The line starts as blanks, so a field left out stays blank and a short text is padded on its
    // right. Position 4 becomes index 3, just after a three-character code. A text running past
    // the given length would make the line longer, so the last field has to fit: 55 plus six
    // characters ends exactly at 60.
    QString l(length, u' ');
    for (const auto& [start, text] : fields)
        l.replace(start - 1, text.size(), text);
    return l;
}

// Ends every line with CR LF, the last one included; an empty string becomes a bare CR LF. Code
// page 874 has one byte per character, Thai vowel and tone marks included, so the character
// positions set by line are also byte positions in the file.
QByteArray ansiLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += platform::ToAnsi(l) + "\r\n";
    return bytes;
}

// QSaveFile writes to a temporary file and puts it in place only on commit. A failed open, a short
// write or a failed commit throws, and an earlier file of that name keeps its content. The file is
// opened without text mode, so the CR LF pairs are stored as given.
void write(const QString& file, const QByteArray& bytes)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::Error(platform::err::PermissionDenied, u"Cannot write %1: %2"_s.arg(file, f.errorString()));
}

QByteArray goodsUnits()
{
    // A two-letter code such as PR leaves column 3 blank, so the name still starts at column 4.
    QStringList lines;
    const QList<std::pair<QString, QString>> units{{u"KGM"_s, u"กิโลกรัม"_s}, {u"C62"_s, u"ชิ้น"_s}, {u"LTR"_s, u"ลิตร"_s},
                                                   {u"MTR"_s, u"เมตร"_s},   {u"SET"_s, u"ชุด"_s}, {u"PR"_s, u"คู่"_s}};
    for (const auto& [code, name] : units)
        lines.append(line({{1, code}, {4, name}, {39, u"01012556"_s}, {47, u"31122572"_s}, {55, u"DEMO01"_s}}, 60));
    return ansiLines(lines);
}

QByteArray packageUnits()
{
    // The empty string puts a blank line between two records, so a reader of this file has to step
    // over it.
    return ansiLines({line({{1, u"BX"_s}, {3, u"กล่อง (BOX)"_s}}, 132),
                      line({{1, u"CT"_s}, {3, u"กล่องกระดาษ (CARTON)"_s}}, 132), QString(),
                      line({{1, u"PK"_s}, {3, u"หีบห่อ (PACKAGE)"_s}}, 132),
                      line({{1, u"PL"_s}, {3, u"พาเลท (PALLET)"_s}}, 132)});
}

QByteArray exchangeRates()
{
    // The helper places text from the left, so the leading blanks that right-align a rate belong
    // to the text itself: four blanks and "32.5000" fill columns 20 to 30, and the next field
    // starts at 31.
    return ansiLines(
        {line({{1, u"USD"_s}, {4, u"0101256931122569"_s}, {20, u"    32.5000"_s}, {31, u"DEMO01"_s}}, 36),
         line({{1, u"JPY"_s}, {4, u"0101256931122569"_s}, {20, u"    22.1500"_s}, {31, u"DEMO01"_s}}, 36),
         line({{1, u"EUR"_s}, {4, u"0101256931122569"_s}, {20, u"    37.8000"_s}, {31, u"DEMO01"_s}}, 36)});
}

QByteArray tariffs()
{
    // The second row leaves out the fields at 314 and 322, so those columns stay blank, while the
    // field at 330 keeps its place.
    return ansiLines({line({{1, u"0901110"_s},
                            {8, u"000"_s},
                            {11, u"KGM"_s},
                            {14, u"กาแฟ ไม่คั่ว"_s},
                            {74, u"COFFEE, NOT ROASTED"_s},
                            {314, u"01012556"_s},
                            {322, u"99999999"_s},
                            {330, u"DEMO01"_s}},
                           335),
                      line({{1, u"1006309"_s},
                            {8, u"000"_s},
                            {11, u"KGM"_s},
                            {14, u"ข้าวขาว"_s},
                            {74, u"MILLED RICE"_s},
                            {330, u"DEMO01"_s}},
                           335)});
}

QByteArray tariffControls()
{
    return ansiLines({line({{1, u"0901110"_s}, {8, u"A"_s}, {14, u"0101255699999999"_s}, {30, u"DEMO01"_s}}, 35)});
}

QByteArray permitGoods()
{
    return ansiLines({line({{1, u"1006309"_s},
                            {8, u"000"_s},
                            {11, u"01"_s},
                            {13, u"DFT"_s},
                            {23, u"ข้าวทุกชนิด"_s},
                            {223, u"DEMO-1"_s},
                            {233, u"010125560101255699999999"_s},
                            {257, u"DEMO01"_s}},
                           262)});
}

QByteArray vesselCalls()
{
    // The numbers carry their own leading blanks to fill their columns: "   1000" takes 125 to 131
    // and the next field begins at 132. Changing a value means keeping its width, or it leaves a
    // gap or is overwritten by the next field.
    return ansiLines({line({{1, u"DEMO STAR"_s},
                            {36, u"V001"_s},
                            {46, u"DEMO1"_s},
                            {53, u"2026120120261203"_s},
                            {69, u"THTH"_s},
                            {105, u"   1"_s},
                            {109, u"      10"_s},
                            {117, u"CT "_s},
                            {120, u"    2"_s},
                            {125, u"   1000"_s},
                            {132, u"        12000.5"_s},
                            {147, u"KGM"_s},
                            {150, u"            0.0"_s},
                            {165, u"SOMCHAI"_s}},
                           199)});
}

QByteArray listing()
{
    // The sort links and the parent link stand before the file links, so a reader of the page has
    // to tell them from file names.
    QString page = u"<html><head><title>Index of /Download/File</title></head><body>\n"
                   "<h1>Index of /Download/File</h1>\n<pre>"
                   "<a href=\"?N=D\">Name</a> <a href=\"?M=A\">Last modified</a> <a href=\"?S=A\">Size</a>\n"
                   "<a href=\"/Download/\">Parent Directory</a>\n"_s;
    // These names have to match the files WriteDemoSite stores, the zip archive included. In the
    // link below, arg fills both places marked %1 with the same name.
    for (const QString& f : {u"RFUNT.ZIP"_s, u"REFPKG.TXT"_s, u"RFICU.TXT"_s, u"RFTRS.TXT"_s, u"RFTRC.TXT"_s,
                             u"RFPMG.TXT"_s, u"CVVSL.TXT"_s})
        page += u"<a href=\"%1\">%1</a>\n"_s.arg(f);
    page += u"</pre></body></html>\n"_s;
    return page.toLatin1();
}

}  // namespace

QString DownloadAddress() { return u"http://127.0.0.1:%1/Download/File/"_s.arg(kPort); }

void WriteDemoSite(const QString& folder)
{
    const QString site = folder + u"/refsite/Download/File"_s;
    // Both folders must exist before any file is written, because QSaveFile does not create
    // missing folders. mkpath also creates the parents and succeeds when the folder is already
    // there.
    for (const QString& sub : {site, folder + u"/rf"_s}) {
        if (!QDir().mkpath(sub))
            throw platform::Error(platform::err::PathNotFound,
                                  u"Path not found: %1"_s.arg(QDir::toNativeSeparators(sub)));
    }
    write(site + u"/index.html"_s, listing());
    write(site + u"/REFPKG.TXT"_s, packageUnits());
    write(site + u"/RFICU.TXT"_s, exchangeRates());
    write(site + u"/RFTRS.TXT"_s, tariffs());
    write(site + u"/RFTRC.TXT"_s, tariffControls());
    write(site + u"/RFPMG.TXT"_s, permitGoods());
    write(site + u"/CVVSL.TXT"_s, vesselCalls());
    // Goods units are the one table stored packed: the archive holds a single entry, RFUNT.TXT,
    // with the same encoded lines a plain file would have.
    platform::ZipWriter zip(site + u"/RFUNT.ZIP"_s);
    zip.AddData(u"RFUNT.TXT"_s, goodsUnits());
    zip.Commit();
    // This goes into the demo folder itself, not below refsite, and comes last, so it is written
    // only once the site it points at is complete.
    write(folder + u"/download.ini"_s,
          ansiLines({u"[WEBSITE]"_s, u"DOWNLOAD="_s + DownloadAddress(), u"InetAccessType=1"_s, u"Proxy="_s, QString(),
                     u"[FILE]"_s, u"FILE10=rfunt"_s, u"FILE30=refpkg"_s}));
}

}  // namespace DemoRefSite
