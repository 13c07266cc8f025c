// The text layer where the PDF engine's streams are zlib's own (no libdeflate, as on Windows):
// the words are then marked in the finished file, and the documents read back in both
// extractors exactly as where they are marked while the engine compresses them. A page whose
// content cannot be found or read is a fault the writer reports, never a text layer that is
// quietly thinner.
#include "containerdocs/TransferSlip.h"
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/epayment/EBillForm.h"
#include "platform/PdfDeflate.h"
#include "platform/PdfOutput.h"
#include "platform/PdfTextMap.h"
#include "platform/UserSettings.h"
#include "reports/windows/frmPrnDoc3.h"
#include "support/TestDatabases.h"
#include "textlayer/DrawnText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using textlayer_test::LinesDrawn;
using textlayer_test::ThaiWordsDrawn;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
};

Run Start(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError()};
}

QString PdfToText(const QString& pdf)
{
    return QString::fromUtf8(
        Start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
            .out);
}

QString MutoolText(const QString& pdf)
{
    return QString::fromUtf8(
        Start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                         QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf})
            .out);
}

// The marked-content spans with a text in the file's pages, counted in its decompressed copy.
int ActualTextSpans(const QString& pdf)
{
    const QString plain = pdf + QStringLiteral(".plain.pdf");
    if (Start(QStringLiteral("mutool"), {QStringLiteral("clean"), QStringLiteral("-d"), pdf, plain}).exitCode != 0)
        return -1;
    QFile f(plain);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count("/ActualText"));
}

// "qpdf --check" says nothing is wrong with the file (its exit code 0; 3 is warnings).
void ExpectQpdfClean(const QString& pdf)
{
    const Run r = Start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("No syntax or stream encoding errors found")) << r.out.toStdString();
}

// Every page of a file drawn at 40 dpi in grey, the pictures one after another.
QByteArray Pictures(const QString& pdf)
{
    const QString stem = pdf + QStringLiteral(".pic");
    Start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), pdf, stem});
    QByteArray all;
    const QFileInfo info(stem);
    for (const QString& name :
         QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.pgm")}, QDir::Files, QDir::Name)) {
        QFile f(info.path() + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

class TextLayerWithoutLibdeflateTest : public testing_support::DemoPrintEnv {
protected:
    void SetUp() override
    {
        DemoPrintEnv::SetUp();
        for (const char* tool : {"pdftotext", "mutool", "qpdf"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_FAIL() << tool << " is needed (poppler-utils, mupdf-tools, qpdf): tools/setup-packages";
    }

    // What a document's writer drew and the file it wrote.
    struct Written {
        PageDocument doc;
        QString pdf;
    };
    // The document written twice, marked as compressed and marked in the finished file: the same
    // words marked, the same text in both extractors, every Thai word drawn read back, the file
    // clean. `write` writes it under the name it is given (a folder or file name of its own).
    void expectTheSameTextLayer(const QString& name, const std::function<Written(const QString&)>& write)
    {
        SCOPED_TRACE(name.toStdString());
        const Written first = write(path(name + QStringLiteral("-fast")));
        const QString fast = first.pdf;
        const PageDocument& doc = first.doc;
        const PdfOutput::TextLayer withHook = PdfOutput::LastTextLayer();
        PdfOutput::TextLayer without;
        QString zlib;
        {
            const PdfDeflate::WithoutLibdeflate off;
            zlib = write(path(name + QStringLiteral("-zlib"))).pdf;
            without = PdfOutput::LastTextLayer();
        }
        // Kept as smoke/textlayer-zlib-<name>.pdf for a person to look at.
        QDir().mkpath(QStringLiteral("smoke"));
        const QString kept = QStringLiteral("smoke/textlayer-zlib-%1.pdf").arg(name);
        QFile::remove(kept);
        QFile::copy(zlib, kept);
        EXPECT_TRUE(withHook.faults.isEmpty()) << withHook.faults.join(u'\n').toStdString();
        EXPECT_TRUE(without.faults.isEmpty()) << without.faults.join(u'\n').toStdString();
        EXPECT_GT(without.spans, 0) << "a document with Thai words to mark";
        EXPECT_EQ(without.spans, withHook.spans);
        EXPECT_EQ(withHook.pagesInTheFile, 0) << "marked as compressed where the compressor lets it be";
        EXPECT_EQ(without.pagesAsCompressed, 0);
        EXPECT_EQ(without.pagesInTheFile, withHook.pagesAsCompressed);
        EXPECT_EQ(ActualTextSpans(zlib), without.spans);
        EXPECT_EQ(ActualTextSpans(fast), withHook.spans);
        ExpectQpdfClean(zlib);
        const QByteArray pictures = Pictures(fast);
        EXPECT_FALSE(pictures.isEmpty());
        EXPECT_TRUE(Pictures(zlib) == pictures) << "the marks change no ink";

        const QStringList words = ThaiWordsDrawn(LinesDrawn(doc));
        EXPECT_FALSE(words.isEmpty());
        const struct {
            const char* name;
            QString (*text)(const QString&);
        } extractors[] = {{"pdftotext", PdfToText}, {"mutool", MutoolText}};
        for (const auto& e : extractors) {
            SCOPED_TRACE(e.name);
            const QString text = e.text(zlib);
            EXPECT_EQ(text.toStdString(), e.text(fast).toStdString());
            QStringList missing;
            for (const QString& w : words)
                if (!text.contains(w))
                    missing << w;
            EXPECT_TRUE(missing.isEmpty())
                << missing.size() << " of " << words.size() << " words not found: " << missing.join(u' ').toStdString();
            for (const QChar c : text)
                ASSERT_FALSE(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) << "a private-use code point";
        }
    }
};

TEST_F(TextLayerWithoutLibdeflateTest, EveryKindOfDocumentReadsBackAsWithIt)
{
    // The road's declaration in the three paper layouts, and a long one with continuation, memo
    // and back pages.
    const QString longRef = QStringLiteral("EX26120012");
    {
        QStringList memo;
        for (int i = 1; i <= 30; ++i)
            memo << QStringLiteral(u"โอนสิทธิ์ให้บริษัท ล้านนาฟู้ดส์ จำกัด น้ำหนักสุทธิ รายการที่ %1").arg(i);
        testing_support::LengthenDeclaration(*core::state().mConnExport, longRef, 30, memo);
    }
    for (const char* paper : {"1", "2", "3"}) {
        SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PAPER"),
                    QString::fromLatin1(paper));
        for (const QString& ref : {QStringLiteral("EX26120002"), longRef})
            expectTheSameTextLayer(QStringLiteral("declaration-%1-%2").arg(QString::fromLatin1(paper), ref),
                                   [&](const QString& folder) {
                                       Written w;
                                       const decprint::DeclarationPdfResult r =
                                           decprint::SaveDeclarationPdf(ref, folder, QString(), &w.doc);
                                       EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
                                       w.pdf = r.path;
                                       return w;
                                   });
    }

    // The short-shipment form, a container document and the e-payment form.
    frmPrnDoc3 form;
    form.Form_Load();
    form.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(form.Form_Activate());
    PageCanvas slipCanvas;
    slipCanvas.setFontName(QStringLiteral("CordiaUPC"));
    slipCanvas.setFontSize(10.5);
    containerdocs::TransferSlip slip(slipCanvas);
    slip.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_EQ(slip.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
    slip.DoDocument();
    PageCanvas paymentCanvas;
    decprint::EBillForm payment(paymentCanvas);
    payment.mRefno = QStringLiteral("EX26120003");
    ASSERT_TRUE(payment.Load());
    payment.DoDocument();
    for (const auto& [name, doc] : {std::pair{QStringLiteral("short-shipment-form"), form.vp.document()},
                                    {QStringLiteral("transfer-slip"), slipCanvas.document()},
                                    {QStringLiteral("e-payment"), paymentCanvas.document()}})
        expectTheSameTextLayer(name, [&doc = doc](const QString& stem) {
            PdfOutput::write(doc, stem + QStringLiteral(".pdf"));
            return Written{doc, stem + QStringLiteral(".pdf")};
        });
}

// The road's declaration PDF marks its words in the finished file as it does while compressed:
// the searched words come back whole (not "บริ ษัท", "น้ํา หนัก").
TEST_F(TextLayerWithoutLibdeflateTest, TheRoadsDeclarationKeepsItsWordsWhole)
{
    const PdfDeflate::WithoutLibdeflate off;
    ASSERT_FALSE(PdfDeflate::Active());
    const decprint::DeclarationPdfResult r =
        decprint::SaveDeclarationPdf(QStringLiteral("EX26120002"), path(QStringLiteral("road")), QString());
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    EXPECT_TRUE(PdfOutput::LastTextLayer().faults.isEmpty());
    EXPECT_GE(ActualTextSpans(r.path), 100);
    for (const QString& text : {PdfToText(r.path), MutoolText(r.path)})
        for (const char16_t* word : {u"บริษัท", u"น้ำหนักสุทธิ"})
            EXPECT_TRUE(text.contains(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
}

// The warnings the program writes to its standard error while one lives.
class Warnings {
public:
    Warnings() { mPrevious = qInstallMessageHandler(&Warnings::record); }
    ~Warnings() { qInstallMessageHandler(mPrevious); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    static QStringList& seen()
    {
        static QStringList s;
        return s;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            seen() << text;
    }
    QtMessageHandler mPrevious = nullptr;
};

// A page whose words cannot all be marked (here: a line with a tab, which the painter draws in
// text objects of its own, before a word) is a fault of the file's text layer and a warning that names
// the file and the page, on either road, and the file is still written.
TEST_F(TextLayerWithoutLibdeflateTest, APageThatCannotBeMarkedIsToldNotQuietlyThinner)
{
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(14);
    vp.startDoc();
    vp.textBox(QStringLiteral(u"น้ำหนัก"), "2cm", "2cm", "10cm", "0cm");
    vp.newPage();
    vp.setCurrentX("2cm");
    vp.setCurrentY("2cm");
    vp.text(QStringLiteral("Net weight"));
    vp.textBox(QStringLiteral(u"น้ำหนักสุทธิ"), "2cm", "4cm", "10cm", "0cm");
    vp.endDoc();
    // The canvas gives the page layer no tab; a document's text with one is drawn by the painter.
    PageDocument doc = vp.document();
    for (PageOp& op : doc.pages[1].ops)
        if (auto* t = std::get_if<TextOp>(&op))
            t->text.replace(QLatin1Char(' '), QLatin1Char('\t'));
    for (const bool hook : {true, false}) {
        SCOPED_TRACE(hook ? "marked as compressed" : "marked in the file");
        std::optional<PdfDeflate::WithoutLibdeflate> off;
        if (!hook)
            off.emplace();
        const QString pdf = path(QStringLiteral("tab-%1.pdf").arg(hook));
        Warnings::seen().clear();
        PdfOutput::TextLayer layer;
        {
            const Warnings warnings;
            PdfOutput::write(doc, pdf, &layer);
        }
        EXPECT_TRUE(QFile::exists(pdf));
        ASSERT_EQ(layer.faults.size(), 1) << layer.faults.join(u'\n').toStdString();
        EXPECT_TRUE(layer.faults[0].startsWith(QStringLiteral("page 2: 0 of 1 words marked")))
            << layer.faults[0].toStdString();
        EXPECT_EQ(layer.pagesAsCompressed + layer.pagesInTheFile, 1) << "the first page";
        EXPECT_EQ(layer.spans, 1);
        ASSERT_EQ(Warnings::seen().size(), 1);
        EXPECT_TRUE(Warnings::seen()[0].contains(pdf) && Warnings::seen()[0].contains(layer.faults[0]))
            << Warnings::seen()[0].toStdString();
        EXPECT_EQ(PdfOutput::LastTextLayer().faults, layer.faults);
        ExpectQpdfClean(pdf);
    }
}

// A small PDF file as the PDF engine lays one out: catalog, page tree, one page whose content
// is object 4 (its length in object 5 when indirect), a font.
struct MiniPdf {
    QByteArray contentDict;  // between "<<" and ">>", without the length
    QByteArray content;      // the stream's data as stored
    bool indirectLength = true;
    QByteArray contentsEntry = "/Contents 4 0 R";
    bool xrefStream = false;  // the table replaced by something this layer does not read

    QByteArray bytes() const
    {
        QVector<QByteArray> objects = {
            "<<\n/Type /Catalog\n/Pages 2 0 R\n>>",
            "<<\n/Type /Pages\n/Kids [3 0 R]\n/Count 1\n>>",
            "<<\n/Type /Page\n/Parent 2 0 R\n" + contentsEntry
                + "\n/Resources << /Font << /F7 6 0 R >> >>\n/MediaBox [0 0 200 200]\n>>",
            "<<\n" + contentDict
                + (indirectLength ? "/Length 5 0 R\n" : "/Length " + QByteArray::number(content.size()) + "\n")
                + ">>\nstream\n" + content + "\nendstream",
            QByteArray::number(content.size()),
            "<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>",
        };
        QByteArray out = "%PDF-1.4\n";
        QVector<qsizetype> at;
        for (int i = 0; i < objects.size(); ++i) {
            at << out.size();
            out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        if (xrefStream) {
            out += "trailer\n<<\n/Size 7\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
            return out;
        }
        out += "xref\n0 7\n0000000000 65535 f \n";
        for (const qsizetype a : at)
            out += QByteArray::number(a).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<<\n/Size 7\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }
};

// A text object as the engine writes a glyph run: one glyph a line.
QByteArray TextObject(int glyphs)
{
    QByteArray s = "q\nBT\n/F7 12 Tf 1 0 0 1 20 100 Tm\n";
    for (int i = 0; i < glyphs; ++i)
        s += QByteArray::number(i * 5) + " 0 Td <" + QByteArray::number(41 + i) + "> Tj\n";
    return s + "ET\nQ\n";
}

QByteArray Deflated(const QByteArray& b) { return PdfDeflate::Compressed(b.constData(), b.size()); }

// The content of the file's only page, as an extractor reads it.
QByteArray PageContent(const QString& pdf)
{
    return Start(QStringLiteral("qpdf"),
                 {QStringLiteral("--show-object=4"), QStringLiteral("--filtered-stream-data"), pdf})
        .out;
}

TEST_F(TextLayerWithoutLibdeflateTest, APageIsMarkedInTheFileOrItsFaultIsTold)
{
    const QByteArray plain = TextObject(3) + TextObject(2);
    const QVector<PdfTextMap::Run> runs = {{3, {}}, {2, {{0, 2, u"น้ำ"_qs}}}};
    const QByteArray span = "/Span<</ActualText<FEFF0E190E490E33>>>BDC\n";
    const struct Case {
        const char* name;
        MiniPdf pdf;
        int page;
        const char* fault;  // nullptr: marked
    } cases[] = {
        {"compressed, its length an object", {"/Filter /FlateDecode\n", Deflated(plain)}, 0, nullptr},
        {"compressed, its length in its dictionary", {"/Filter /FlateDecode\n", Deflated(plain), false}, 0, nullptr},
        {"not compressed", {"", plain}, 0, nullptr},
        {"content another way coded", {"/Filter /LZWDecode\n", plain}, 0, "coded in a way not read here"},
        {"a compressed stream that does not inflate", {"/Filter /FlateDecode\n", plain}, 0, "does not inflate"},
        {"content written otherwise (one text object, all glyphs in one line)",
         {"", "BT\n/F7 12 Tf 20 100 Td [<41> 5 <42> 5 <43> 5 <44> 5 <45>] TJ\nET\n"},
         0,
         "0 of 1 words marked"},
        {"content in several streams", {"", plain, true, "/Contents [4 0 R]"}, 0, "no content stream of its own"},
        {"a page the file does not have", {"", plain}, 1, "no such page"},
        {"a cross-reference stream", {"", plain, true, "/Contents 4 0 R", true}, 0, "cross-reference table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray in = c.pdf.bytes();
        PdfTextMap::Marking marking;
        const QByteArray out = PdfTextMap::CorrectTextLayer(in, {{c.page, runs}}, &marking);
        if (c.fault) {
            EXPECT_EQ(out, in) << "left as it is";
            EXPECT_EQ(marking.spans, 0);
            EXPECT_EQ(marking.pages, 0);
            ASSERT_EQ(marking.faults.size(), 1);
            EXPECT_TRUE(marking.faults[0].contains(QString::fromLatin1(c.fault))) << marking.faults[0].toStdString();
            EXPECT_TRUE(marking.faults[0].startsWith(QStringLiteral("page %1: ").arg(c.page + 1)));
            continue;
        }
        EXPECT_TRUE(marking.faults.isEmpty()) << marking.faults.join(u'\n').toStdString();
        EXPECT_EQ(marking.spans, 1);
        EXPECT_EQ(marking.pages, 1);
        const QString file = path(QStringLiteral("marked.pdf"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(out);
        f.close();
        ExpectQpdfClean(file);
        EXPECT_EQ(PageContent(file), PdfTextMap::WithActualText(plain, runs));
        EXPECT_TRUE(PageContent(file).contains(span));
    }
}

// A page's spans count as marked only when written whole: what tells the writer that a page's
// content was not the one its words were drawn into.
TEST_F(TextLayerWithoutLibdeflateTest, OnlySpansWrittenWholeCountAsMarked)
{
    const QByteArray a = TextObject(3), b = TextObject(2);
    const struct {
        const char* name;
        QByteArray content;
        QVector<PdfTextMap::Run> runs;
        int marked;
    } cases[] = {
        {"nothing to mark", a + b, {{3, {}}, {2, {}}}, 0},
        {"two words of two runs", a + b, {{3, {{0, 1, u"น้ำ"_qs}}}, {2, {{0, 2, u"น้ำ"_qs}}}}, 2},
        {"a word over two runs", b + b, {{2, {}, true, u"น้ำ"_qs}, {2, {}, false, {}, true}}, 1},
        {"a word over two runs cut short", b + a, {{2, {}, true, u"น้ำ"_qs}, {2, {}, false, {}, true}}, 0},
        {"another number of glyphs", a + b, {{3, {{0, 1, u"น้ำ"_qs}}}, {3, {{0, 1, u"น้ำ"_qs}}}}, 1},
        {"a run of the painter's before a word", b + b, {{}, {2, {{0, 1, u"น้ำ"_qs}}}}, 0},
        {"not the content of a page", "\x78\x9c binary font data", {{2, {{0, 1, u"น้ำ"_qs}}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int marked = -1;
        PdfTextMap::WithActualText(c.content, c.runs, &marked);
        EXPECT_EQ(marked, c.marked);
    }
    EXPECT_EQ(PdfTextMap::SpansOf({{3, {{0, 1, u"น้ำ"_qs}, {1, 1, {}}}}, {2, {}, true, u"น้ำ"_qs}, {2, {}}}), 3);
}

// The finished file's content is inflated and compressed again in the zlib format; while a
// WithoutLibdeflate lives, a scope does nothing.
TEST(PdfDeflateWithoutLibdeflate, ContentInflatesAndCompressesBackAndTheSwitchTurnsTheScopesOff)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("BT\n/F7 12 Tf\nET\n").repeated(5000)}) {
        const QByteArray z = PdfDeflate::Compressed(data.constData(), data.size());
        ASSERT_GE(z.size(), 2);
        EXPECT_EQ(z[0], '\x78') << "a zlib stream";
        QByteArray back = "left over";
        ASSERT_TRUE(PdfDeflate::Inflated(z.constData(), z.size(), back));
        EXPECT_EQ(back, data);
        EXPECT_FALSE(PdfDeflate::Inflated(z.constData(), z.size() - 1, back)) << "cut short";
        EXPECT_TRUE(back.isEmpty());
    }
    QByteArray out;
    EXPECT_FALSE(PdfDeflate::Inflated("not zlib", 8, out));
    const PdfDeflate::Scope scope;
    const bool built = PdfDeflate::Active();  // libdeflate built in
    {
        const PdfDeflate::WithoutLibdeflate off;
        EXPECT_FALSE(PdfDeflate::Active());
    }
    EXPECT_EQ(PdfDeflate::Active(), built);
}

// Nothing to mark: the file as it was, no fault, nothing read.
TEST_F(TextLayerWithoutLibdeflateTest, APageWithNothingToMarkIsLeftAsItIs)
{
    MiniPdf pdf{"/Filter /LZWDecode\n", TextObject(2)};
    PdfTextMap::Marking marking;
    const QByteArray in = pdf.bytes();
    EXPECT_EQ(PdfTextMap::CorrectTextLayer(in, {{0, {{2, {}}}}}, &marking), in);
    EXPECT_TRUE(marking.faults.isEmpty());
    EXPECT_EQ(marking.spans, 0);
}

}  // namespace
