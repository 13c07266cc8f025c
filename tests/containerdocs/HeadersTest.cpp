// The page headers of the three forms over a table of declarations (container, car, air): every
// text and its place, the address on one or two lines by its measured width, the lookups and the
// requested change, the frame and the signature blocks.
#include "containerdocs/ContainerFixture.h"
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace cont_test;
using testing_support::FindPageText;
using testing_support::PageRects;
using testing_support::PageTexts;

namespace {

// Selects the document class that make() builds and the rows of kExpected that apply to it.
enum class Form { Slip, Vessel, Port };
// The order matters: the table test uses int(k) as an index into its array of references, so
// Container, Car and Air must stay in step with H1, H2 and H3.
enum class Kind { Container, Car, Air };

// One expected text of page 1. A row is checked when both form and kind match the document just
// composed, so a row for another combination is skipped without a message.
struct Expect {
    Form form;
    Kind kind;
    // Centimetres on the page, with x given before the page offset. On screen everything is drawn
    // 0.8 further right, so a row with x 18 stands for ink at 18.8; y is not shifted.
    double x, y;
    const char16_t* text;  // nullptr: nothing stands there
};

// What stands where, per form and declaration.
const Expect kExpected[] = {
    // Goods transfer slip.
    {Form::Slip, Kind::Container, 0.2, 2.0, u"หมายเลขอ้างอิง"},
    {Form::Slip, Kind::Container, 2.8, 2.0, u"H1"},
    {Form::Slip, Kind::Container, 9, 2.0, u"เลขที่ใบกำกับการขนย้ายสินค้า"},
    {Form::Slip, Kind::Container, 13.3, 2.0, u"LCB0001"},
    {Form::Slip, Kind::Container, 17, 2.0, u"แผ่นที่"},
    {Form::Slip, Kind::Container, 18, 2.0, u"1 / 1"},
    {Form::Slip, Kind::Container, 1.4, 3.0, u"ข้าพเจ้า"},
    {Form::Slip, Kind::Container, 2.6, 3.0, u"บริษัท ผู้บรรจุ จำกัด"},
    {Form::Slip, Kind::Container, 13.3, 3.0, u"เลขประจำตัวผู้เสียภาษี"},
    {Form::Slip, Kind::Container, 16.62, 3.0, u"0105555000001"},
    {Form::Slip, Kind::Container, 0.2, 3.8, u"ที่อยู่"},
    {Form::Slip, Kind::Container, 1.1, 3.8, u"1 ROAD   BANGKOK  โทร.02-111-2222"},
    {Form::Slip, Kind::Container, 0.2, 4.6, u"ผู้รับผิดชอบการบรรจุ ขอรับรองว่าสินค้าตามใบขนสินค้าขาออกข้างล่างนี้ได้รับการบรรจุเข้า"},
    {Form::Slip, Kind::Container, 1.4, 5.485, u"X"},
    {Form::Slip, Kind::Container, 1.9, 5.4, u"คอนเทนเนอร์ ชนิด"},
    {Form::Slip, Kind::Container, 4.65, 5.4, u"FCL"},
    {Form::Slip, Kind::Container, 10.2, 5.4, u"หมายเลข"},
    {Form::Slip, Kind::Container, 11.7, 5.4, u"SITU1234567"},
    {Form::Slip, Kind::Container, 1.5, 6.2, nullptr},
    {Form::Slip, Kind::Container, 1.9, 6.2, u"รถยนต์"},
    {Form::Slip, Kind::Container, 3.05, 6.2, u"ประเภท"},
    {Form::Slip, Kind::Container, 10.2, 6.2, u"เลขทะเบียน"},
    {Form::Slip, Kind::Container, 14.1, 6.2, u"จังหวัด"},
    {Form::Slip, Kind::Container, 15.2, 6.2, nullptr},
    {Form::Slip, Kind::Container, 0.2, 7.0, u"ถูกต้องครบถ้วน เพื่อส่งออกทางท่า"},
    {Form::Slip, Kind::Container, 5.05, 7.0, u"ท่าเรือแหลมฉบัง (2801)"},
    {Form::Slip, Kind::Container, 0.2, 7.8, u"โดยยานพาหนะ"},
    {Form::Slip, Kind::Container, 2.6, 7.8, u"SIAM STAR"},
    {Form::Slip, Kind::Container, 17.9, 7.8, u"2612E"},
    {Form::Slip, Kind::Container, 0.2, 8.6, u"ท่าขนถ่ายสินค้า"},
    {Form::Slip, Kind::Container, 2.6, 8.6, u"LOS ANGELES (USLAX)"},
    {Form::Slip, Kind::Container, 0.3, 9.5, u"ลำดับ"},
    {Form::Slip, Kind::Container, 1, 9.5, u"เลขที่ใบขนสินค้า"},
    {Form::Slip, Kind::Container, 3.7, 9.5, u"ชื่อผู้ส่งออก/ที่อยู่"},
    {Form::Slip, Kind::Container, 14, 9.5, u"จำนวนหีบห่อ/หน่วย"},
    {Form::Slip, Kind::Container, 16.65, 9.5, u"น้ำหนักรวมหีบห่อ/หน่วย"},
    {Form::Slip, Kind::Container, 0.2, 10.7, u"1"},
    {Form::Slip, Kind::Container, 11.5, 25.1, u"รวม/ยกไป"},
    {Form::Slip, Kind::Container, 6, 27.5, u"(ลายมือชื่อผู้รับผิดชอบการบรรจุ) ________________________________________"},
    {Form::Slip, Kind::Container, 6, 28.3, u"วันที่ยื่น ________________________________________"},
    {Form::Slip, Kind::Car, 2.6, 3.0, u"CAR PACKER"},
    {Form::Slip, Kind::Car, 1.1, 3.8, u"โทร."},
    {Form::Slip, Kind::Car, 1.5, 5.4, nullptr},
    {Form::Slip, Kind::Car, 4.65, 5.4, u""},
    {Form::Slip, Kind::Car, 1.4, 6.285, u"X"},
    {Form::Slip, Kind::Car, 4.3, 6.2, u"TRUCK"},
    {Form::Slip, Kind::Car, 12.05, 6.2, u"70-1234"},
    {Form::Slip, Kind::Car, 15.2, 6.2, u"CHONBURI"},
    {Form::Slip, Kind::Car, 5.05, 7.0, nullptr},  // 3200 is no known port
    {Form::Slip, Kind::Car, 2.6, 7.8, u"รถยนต์"},
    {Form::Slip, Kind::Car, 17.9, 7.8, u""},
    {Form::Slip, Kind::Car, 2.6, 8.6, nullptr},
    {Form::Slip, Kind::Air, 1.5, 5.4, nullptr},
    {Form::Slip, Kind::Air, 5.05, 7.0, u"ท่าอากาศยานสุวรรณภูมิ (2701)"},
    {Form::Slip, Kind::Air, 2.6, 7.8, u"เครื่องบิน"},
    {Form::Slip, Kind::Air, 17.9, 7.8, u"TG920"},
    {Form::Slip, Kind::Air, 2.6, 8.6, u"TOKYO (JPTYO)"},
    // Request to change the vessel or voyage.
    {Form::Vessel, Kind::Container, 17, 2.0, u"แผ่นที่"},
    {Form::Vessel, Kind::Container, 18, 2.0, u"1 / 1"},
    {Form::Vessel, Kind::Container, 1.4, 3.0, u"ข้าพเจ้า"},
    {Form::Vessel, Kind::Container, 2.6, 3.0, u"บริษัท ผู้ยื่น จำกัด"},
    {Form::Vessel, Kind::Container, 13.3, 3.0, u"เลขประจำตัวผู้เสียภาษี"},
    {Form::Vessel, Kind::Container, 16.62, 3.0, u"0105555000001"},
    {Form::Vessel, Kind::Container, 0.2, 3.8, u"ที่อยู่"},
    {Form::Vessel, Kind::Container, 1.1, 3.8, u"1 ROAD   BANGKOK  02-111-2222"},
    {Form::Vessel, Kind::Container, 0.2, 4.6, u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้าคอนเทนเนอร์ ชนิด"},
    {Form::Vessel, Kind::Container, 12.1, 4.6, u"FCL"},
    {Form::Vessel, Kind::Container, 13.8, 4.6, u"หมายเลข"},
    {Form::Vessel, Kind::Container, 15.5, 4.6, u"SITU1234567"},
    {Form::Vessel, Kind::Container, 0.2, 5.4, u"ตามใบกำกับการขนย้ายสินค้าเลขที่"},
    {Form::Vessel, Kind::Container, 5.1, 5.4, u"LCB0001"},
    {Form::Vessel, Kind::Container, 8.4, 5.4, u"เพื่อส่งออกทางท่า"},
    {Form::Vessel, Kind::Container, 11, 5.4, u"ท่าเรือแหลมฉบัง (2801)"},
    {Form::Vessel, Kind::Container, 0.2, 6.2, u"โดยยานพาหนะ"},
    {Form::Vessel, Kind::Container, 2.6, 6.2, u"SIAM STAR"},
    {Form::Vessel, Kind::Container, 17, 6.2, u"2612E"},
    {Form::Vessel, Kind::Container, 0.2, 7.0, u"ท่าขนถ่ายสินค้า"},
    {Form::Vessel, Kind::Container, 2.6, 7.0, u"LOS ANGELES (USLAX)"},
    {Form::Vessel, Kind::Container, 0.2, 7.8, u"ขออนุญาตแก้ไขชื่อเรือ/เที่ยวเรือ โดยไม่เปลี่ยนเขตท่าที่จะขนถ่ายตู้ลงเรือ"},
    {Form::Vessel, Kind::Container, 0.2, 8.6, u"เป็นชื่อเรือ"},
    {Form::Vessel, Kind::Container, 1.8, 8.6, u"NEW VESSEL"},
    {Form::Vessel, Kind::Container, 15, 8.6, u"เป็นเที่ยวเรือ"},
    {Form::Vessel, Kind::Container, 16.9, 8.6, u"0999N"},
    {Form::Vessel, Kind::Container, 0.3, 9.5, u"ลำดับ"},
    {Form::Vessel, Kind::Container, 16.65, 9.5, u"น้ำหนักรวมหีบห่อ/หน่วย"},
    {Form::Vessel, Kind::Container, 0.2, 10.6, u"1"},
    {Form::Vessel, Kind::Container, 11.5, 25.1, u"รวม/ยกไป"},
    {Form::Vessel, Kind::Container, 6, 27.5, u"(ลายมือชื่อตัวแทนเรือ) ________________________________________"},
    {Form::Vessel, Kind::Container, 6, 28.3, u"วันที่ยื่น ________________________________________"},
    {Form::Vessel, Kind::Car, 2.6, 3.0, u"CAR APPLICANT"},
    {Form::Vessel, Kind::Car, 1.1, 3.8, u""},
    {Form::Vessel, Kind::Car, 12.1, 4.6, u""},
    {Form::Vessel, Kind::Car, 11, 5.4, nullptr},
    {Form::Vessel, Kind::Car, 2.6, 6.2, u"รถยนต์"},
    {Form::Vessel, Kind::Car, 1.8, 8.6, nullptr},  // no change recorded
    {Form::Vessel, Kind::Car, 16.9, 8.6, nullptr},
    {Form::Vessel, Kind::Air, 2.6, 6.2, u"เครื่องบิน"},
    {Form::Vessel, Kind::Air, 17, 6.2, u"TG920"},
    {Form::Vessel, Kind::Air, 2.6, 7.0, u"TOKYO (JPTYO)"},
    // Request to change the export port zone.
    {Form::Port, Kind::Container, 17, 1.3, u"แผ่นที่"},
    {Form::Port, Kind::Container, 18, 1.3, u"1 / 1"},
    {Form::Port, Kind::Container, 1.4, 2.3, u"ข้าพเจ้า"},
    {Form::Port, Kind::Container, 2.6, 2.3, u"บริษัท ผู้ยื่น จำกัด"},
    {Form::Port, Kind::Container, 13.3, 2.3, u"เลขประจำตัวผู้เสียภาษี"},
    {Form::Port, Kind::Container, 16.62, 2.3, u"0105555000001"},
    {Form::Port, Kind::Container, 0.2, 3.1, u"ที่อยู่"},
    {Form::Port, Kind::Container, 1.1, 3.1, u"1 ROAD   BANGKOK  02-111-2222"},
    {Form::Port, Kind::Container, 0.2, 3.9, u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้า"},
    {Form::Port, Kind::Container, 1.4, 4.785, u"X"},
    {Form::Port, Kind::Container, 1.9, 4.7, u"คอนเทนเนอร์ ชนิด"},
    {Form::Port, Kind::Container, 4.65, 4.7, u"FCL"},
    {Form::Port, Kind::Container, 10.2, 4.7, u"หมายเลข"},
    {Form::Port, Kind::Container, 11.7, 4.7, u"SITU1234567"},
    {Form::Port, Kind::Container, 1.5, 5.5, nullptr},
    {Form::Port, Kind::Container, 1.9, 5.5, u"รถยนต์"},
    {Form::Port, Kind::Container, 3.05, 5.5, u"ประเภท"},
    {Form::Port, Kind::Container, 10.2, 5.5, u"เลขทะเบียน"},
    {Form::Port, Kind::Container, 14.1, 5.5, u"จังหวัด"},
    {Form::Port, Kind::Container, 0.2, 6.3, u"ตามใบกำกับการขนย้ายสินค้าเลขที่"},
    {Form::Port, Kind::Container, 5.1, 6.3, u"LCB0001"},
    {Form::Port, Kind::Container, 8.4, 6.3, u"เพื่อส่งออกทางท่า"},
    {Form::Port, Kind::Container, 11, 6.3, u"ท่าเรือแหลมฉบัง (2801)"},
    {Form::Port, Kind::Container, 0.2, 7.1, u"โดยยานพาหนะ"},
    {Form::Port, Kind::Container, 2.6, 7.1, u"SIAM STAR"},
    {Form::Port, Kind::Container, 17.4, 7.1, u"2612E"},
    {Form::Port, Kind::Container, 0.2, 7.9, u"ท่าขนถ่ายสินค้า"},
    {Form::Port, Kind::Container, 2.6, 7.9, u"LOS ANGELES (USLAX)"},
    {Form::Port, Kind::Container, 0.2, 8.7, u"ขออนุญาตแก้ไขเขตท่าที่จะขนถ่ายสินค้า เป็นส่งออกทางท่า"},
    {Form::Port, Kind::Container, 8.4, 8.7, u"ท่าเรือกรุงเทพ"},
    {Form::Port, Kind::Container, 0.3, 9.6, u"ลำดับ"},
    {Form::Port, Kind::Container, 3.7, 9.6, u"ชื่อผู้ส่งออก/ที่อยู่"},
    {Form::Port, Kind::Container, 0.2, 10.6, u"1"},
    {Form::Port, Kind::Container, 11.5, 25.1, u"รวม/ยกไป"},
    {Form::Port, Kind::Container, 0.2, 27.5, u"(ลายมือชื่อผู้ประกอบการทำเนียบท่าเรือ) __________________________"},
    {Form::Port, Kind::Container, 2.2, 28.3, u"วันที่ยื่น ___________________________"},
    {Form::Port, Kind::Container, 10, 27.5, u"(ลายมือชื่อผู้ส่งของออก/ตัวแทนออกของ) __________________________"},
    {Form::Port, Kind::Container, 13, 28.3, u"วันที่ยื่น ___________________________"},
    {Form::Port, Kind::Car, 1.5, 4.7, nullptr},
    {Form::Port, Kind::Car, 1.4, 5.585, u"X"},
    {Form::Port, Kind::Car, 4.3, 5.5, u"TRUCK"},
    {Form::Port, Kind::Car, 12.05, 5.5, u"70-1234"},
    {Form::Port, Kind::Car, 15.2, 5.5, u"CHONBURI"},
    {Form::Port, Kind::Car, 11, 6.3, nullptr},
    {Form::Port, Kind::Car, 2.6, 7.1, u"รถยนต์"},
    {Form::Port, Kind::Car, 8.4, 8.7, nullptr},
    {Form::Port, Kind::Air, 2.6, 7.1, u"เครื่องบิน"},
    {Form::Port, Kind::Air, 17.4, 7.1, u"TG920"},
    {Form::Port, Kind::Air, 11, 6.3, u"ท่าอากาศยานสุวรรณภูมิ (2701)"},
    {Form::Port, Kind::Air, 2.6, 7.9, u"TOKYO (JPTYO)"},
};

// Adds to the database and canvas of ContEnv a factory for the three forms, the three declarations
// that kExpected describes, and a search for rectangles.
class HeadersTest : public ContEnv {
protected:
    // The caller owns the document, but it draws on the fixture's vp, so it must not outlive the
    // fixture. In the tests it is a local of the loop body, and the checks read the canvas while
    // it still exists.
    std::unique_ptr<containerdocs::ContainerDocument> make(Form f)
    {
        // There is no default case, so a compiler can warn when a new Form has no branch here.
        switch (f) {
        case Form::Slip: return std::make_unique<containerdocs::TransferSlip>(vp);
        case Form::Vessel: return std::make_unique<containerdocs::VesselChangeRequest>(vp);
        case Form::Port: return std::make_unique<containerdocs::PortChangeRequest>(vp);
        }
        // Reached just for a value outside the enum; it gives the function a result on that path
        // too.
        return nullptr;
    }
    // The declarations of the table: H1 container (with a change), H2 car, H3 air.
    void addTable()
    {
        // A single line per declaration keeps the document to one page, which the expected counter
        // "1 / 1" and the searches without a page number count on.
        addDeclaration(QStringLiteral("H1"), ContainerHeader(), Lines(1));
        addDeclaration(QStringLiteral("H2"), CarHeader(), Lines(1));
        addDeclaration(QStringLiteral("H3"), AirHeader(), Lines(1));
        // H1 alone gets a change row. The car rows at the places of the new vessel, voyage and
        // port therefore expect nothing, while port 0100 gives the name expected at 8.4, 8.7 of
        // the port form.
        addChange(QStringLiteral("H1"), QStringLiteral("NEW VESSEL"), QStringLiteral("0999N"), QStringLiteral("0100"));
    }
    // Takes x before the page offset and adds 0.8 to both sides, so 0.2 to 19.8 is looked for at
    // 1.0 to 20.6. It therefore suits documents drawn with the offset, not pre-printed ones. The
    // corners must be given in the order in which they were drawn.
    bool hasRect(int page, double x1, double y1, double x2, double y2) const
    {
        // The coordinates are sums of decimal fractions, which do not come out exact in a double,
        // so they are compared within 1e-6 rather than for equality.
        for (const platform::RectOp& r : PageRects(doc(), page))
            if (std::abs(r.x1Cm - x1 - 0.8) < 1e-6 && std::abs(r.y1Cm - y1) < 1e-6 && std::abs(r.x2Cm - x2 - 0.8) < 1e-6
                && std::abs(r.y2Cm - y2) < 1e-6)
                return true;
        return false;
    }
};

// Composes the three declarations on the three forms, nine documents in all, and holds page 1 of
// each against its rows of kExpected. A new expectation needs just a new row there.
TEST_F(HeadersTest, TextsAndPlacesOverATableOfDeclarations)
{
    addTable();
    // Indexed by Kind, so the order must follow that enum and the references must be the ones
    // addTable() writes.
    const QString refs[] = {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")};
    for (Form f : {Form::Slip, Form::Vessel, Form::Port}) {
        for (Kind k : {Kind::Container, Kind::Car, Kind::Air}) {
            auto d = make(f);
            // The nine documents share one canvas, so the checks for a document have to run before
            // the next compose().
            compose(*d, refs[int(k)]);
            for (const Expect& e : kExpected) {
                if (e.form != f || e.kind != k)
                    continue;
                // The checks below print just the texts, so the trace adds the form, the
                // declaration and the place that tell which row failed.
                SCOPED_TRACE(testing::Message() << d->formName().toStdString() << " " << refs[int(k)].toStdString()
                                                << " at " << e.x << ", " << e.y);
                // A null pointer and u"" both give an empty string here, and Qt compares a null
                // and an empty QString as equal. The branches below therefore test e.text, not
                // want, to tell the two kinds of row apart.
                const QString want = e.text ? QString::fromUtf16(e.text) : QString();
                if (want.endsWith(QLatin1Char('_'))) {
                    // A blank line after a caption is as long as given where it fits before the
                    // next text or the page's edge, shorter where it does not.
                    QString words = want;
                    // Removes the underscores but keeps the blank before them, so the drawn text
                    // must hold the whole caption and that blank.
                    while (words.endsWith(QLatin1Char('_')))
                        words.chop(1);
                    // The drawn text may have fewer underscores than the row gives, but at least
                    // four must remain and it may not be longer than the row's text.
                    const QString drawn = textAt(1, e.x, e.y);
                    EXPECT_TRUE(drawn.startsWith(words) && drawn.endsWith(QStringLiteral("____"))
                                && drawn.size() <= want.size())
                        << drawn.toStdString();
                } else if (e.text)
                    EXPECT_EQ(textAt(1, e.x, e.y), want);
                else
                    EXPECT_TRUE(textsAt(1, e.x, e.y).join(QString()).isEmpty()) << textAt(1, e.x, e.y).toStdString();
            }
        }
    }
    // The voyage caption of each form stands before its value, drawn smaller (and cut with the
    // test measurer's wide letters) when it is wider than the room left to it.
    for (Form f : {Form::Slip, Form::Vessel, Form::Port}) {
        // The table holds no row for this caption because its drawn text depends on the room left
        // to it, so a second pass looks for its beginning alone.
        auto d = make(f);
        compose(*d, refs[0]);
        // Compares the first four characters, which survive when the end is cut. The caption of
        // the requested voyage on the vessel form starts with other letters, so it cannot satisfy
        // this check in place of the right one.
        EXPECT_FALSE(PageTextsStarting(QStringLiteral(u"เที่"), 1).isEmpty()) << d->formName().toStdString();
    }
    // Lookups that find nothing, such as port 3200 of the car or its absent discharge port, must
    // leave a blank without raising a message.
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u'\n').toStdString();
}

// Checks size, weight, alignment and box of one sample from each part of the page, then the canvas
// settings that remain after the last document.
TEST_F(HeadersTest, TitlesFontsAndTheStateLeftBehind)
{
    addTable();
    for (Form f : {Form::Slip, Form::Vessel, Form::Port}) {
        auto d = make(f);
        compose(*d, QStringLiteral("H1"));
        // Takes the first text in drawing order, so the title has to be drawn before any other
        // text of the page.
        const auto title = PageTexts(doc(), 1).first();
        EXPECT_EQ(title.text, d->texts().documentName);
        EXPECT_TRUE(title.box);
        // The title box starts at x 0 plus the page offset of 0.8 and is 20 cm wide.
        EXPECT_NEAR(title.x, 0.8, 1e-9);
        EXPECT_NEAR(title.y, 1, 1e-9);
        EXPECT_NEAR(title.width, 20, 1e-9);
        EXPECT_EQ(title.size, 18);
        EXPECT_TRUE(title.bold);
        EXPECT_EQ(title.alignment, 1);
        const auto counter = FindPageText(doc(), QStringLiteral("1 / 1"));
        // The result is dereferenced next, so the test has to stop here when the text was not
        // found.
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->size, 14);
        EXPECT_FALSE(counter->bold);
        const auto caption = FindPageText(doc(), QStringLiteral(u"รวม/ยกไป"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->size, 18);
        EXPECT_TRUE(caption->bold);
        const auto heading = FindPageText(doc(), QStringLiteral(u"เลขที่ใบขนสินค้า"));
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->size, 12);
        EXPECT_EQ(heading->alignment, 1);
        // The heading fills its column: the rules stand at x 1 and 3.7, and 3.7 - 1 = 2.7.
        EXPECT_NEAR(heading->width, 2.7, 1e-9);
        EXPECT_EQ(FindPageText(doc(), QStringLiteral(u"ลำดับ"))->alignment, 0);
        // The words after this beginning differ between the forms, and the port form has two such
        // blocks; the first one found is checked.
        const auto sign = PageTextsStarting(QStringLiteral(u"(ลายมือชื่อ"));
        ASSERT_FALSE(sign.isEmpty());
        EXPECT_EQ(sign.first().size, 14);
        EXPECT_FALSE(sign.first().bold);
    }
    // Font and pen belong to the shared canvas and stay as the last document, here the port form,
    // left them. A change in the order of drawing at the end of a page can show up here.
    EXPECT_EQ(vp.fontSize(), 12);  // the last totals row
    EXPECT_FALSE(vp.fontBold());
    EXPECT_EQ(vp.penStyle(), 0);
}

// Uses the car declaration because many of its values are blank, which shows that the rules do not
// depend on there being a text above them.
TEST_F(HeadersTest, UnderlinesAreDottedAndTheFrameSolid)
{
    addTable();
    for (Form f : {Form::Slip, Form::Vessel, Form::Port}) {
        auto d = make(f);
        compose(*d, QStringLiteral("H2"));
        // The table of the port form starts 0.1 cm lower than that of the other two, while its
        // page counter stands 0.7 cm higher.
        const double top = f == Form::Port ? 9.5 : 9.4;
        const double counterY = f == Form::Port ? 1.3 : 2.0;
        // The pen checks in the loop run just when a matching line is met. Without these flags a
        // missing line would pass unnoticed.
        bool counterLine = false, frame = false;
        for (const platform::LineOp& l : testing_support::PageLines(doc(), 1)) {
            // An underline lies 0.64 below the y of its text: the counter at 2.0 has its line at
            // 2.64. LineOp holds final positions, so the offset is included here and x 18 becomes
            // 18.8.
            if (std::abs(l.y1Cm - (counterY + 0.64)) < 1e-6 && std::abs(l.x1Cm - 18.8) < 1e-6) {
                counterLine = true;
                // Pen style 2 is the dotted one of the underlines; the solid frame below has style
                // 0.
                EXPECT_EQ(l.pen.style, 2);
                EXPECT_NEAR(l.x2Cm, 20.2, 1e-9);
            }
            // The rule under the column headings, 1 cm below the top of the table, starting at the
            // frame's left side: 0.2 + 0.8 = 1.0.
            if (std::abs(l.y1Cm - (top + 1)) < 1e-6 && std::abs(l.x1Cm - 1.0) < 1e-6) {
                frame = true;
                EXPECT_EQ(l.pen.style, 0);
            }
        }
        EXPECT_TRUE(counterLine);
        EXPECT_TRUE(frame);
        // The frame ends at 25.8, below the rule at 25 that separates the lines from the totals
        // row.
        EXPECT_TRUE(hasRect(1, 0.2, top, 19.8, 25.8));
        // The first two column rules stop at 25, so the totals caption has an undivided space; the
        // rules at 14 and 16.7 go on to 25.8 and divide the totals of packages and weight.
        EXPECT_TRUE(hasLine(1, 1, top, 1, 25));
        EXPECT_TRUE(hasLine(1, 3.7, top, 3.7, 25));
        EXPECT_TRUE(hasLine(1, 14, top, 14, 25.8));
        EXPECT_TRUE(hasLine(1, 16.7, top, 16.7, 25.8));
        EXPECT_TRUE(hasLine(1, 0.2, 25, 19.8, 25));
        // Goes over the check boxes of the port form as well as the frame. The colour 16777215 is
        // 0xFFFFFF, which is white whichever way the bytes are ordered.
        for (const platform::RectOp& r : PageRects(doc(), 1)) {
            EXPECT_EQ(r.fill.style, 0);
            EXPECT_EQ(r.fill.colorBgr, 16777215);
        }
    }
    // Every value's underline stands when the value is blank (the car has no discharge port).
    EXPECT_TRUE(hasLine(1, 2.6, 8.54, 19.6, 8.54));
    // After the loop the canvas holds the port form, the last one composed. Its export port stands
    // at y 6.3, so the line is at 6.3 + 0.64 = 6.94; the discharge port above follows the same
    // sum, 7.9 + 0.64 = 8.54.
    EXPECT_TRUE(hasLine(1, 11, 6.94, 19.6, 6.94));
    // The two check boxes of the request to change the port, dotted.
    EXPECT_TRUE(hasRect(1, 1.4, 4.8, 1.7, 5.1));
    // Each box is 0.3 cm square. This one is 0.8 below the other, the distance between the
    // container row at 4.7 and the car row at 5.5.
    EXPECT_TRUE(hasRect(1, 1.4, 5.6, 1.7, 5.9));
    // Reads the first rectangle in drawing order, so the check relies on a dotted box being drawn
    // before the frame.
    EXPECT_EQ(PageRects(doc(), 1).first().pen.style, 2);
}

// Tries both sides of the limit: 79 characters take about 18.43 cm and fit in 18.5, while 80 take
// about 18.67 and do not. The second address line then moves the statement and the table down, but
// not the totals or the signatures.
TEST_F(HeadersTest, SlipAddressOnOneOrTwoLinesByItsMeasuredWidth)
{
    // At 14 points the text is 0.2333 cm a character; it fits one line when it ends by the rule's
    // end (18.5 cm from 1.1): 79 characters, on screen and on pre-printed paper alike.
    struct Case {
        int chars;
        bool preprinted;
        bool twoLines;
    };
    // Gives every case a reference of its own, A1 to A5, so that the declarations do not collide.
    int n = 0;
    for (const Case& c : {Case{79, false, false}, Case{80, false, true}, Case{79, true, false}, Case{80, true, true},
                          Case{60, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.chars << (c.preprinted ? " pre-printed" : ""));
        const QString ref = QStringLiteral("A%1").arg(++n);
        // The address line is addrl1, five blanks and "โทร." (no telephone).
        const QString street(c.chars - 9, QLatin1Char('x'));
        // Eight lines are one more than the page holds with a one-line address, so there is a
        // second page in every case.
        addDeclaration(ref, {{QStringLiteral("addrl1"), street}}, Lines(8));
        // Driven step by step instead of through compose(), because the two printing flags are set
        // between Load() and DoDocument().
        containerdocs::TransferSlip slip{vp};
        slip.mTransno = ref;
        // The document has nothing to draw unless the load succeeds, so the test stops here when
        // it does not.
        ASSERT_EQ(slip.Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
        slip.mPrinter = c.preprinted;
        slip.mPrintPreForm = c.preprinted;
        slip.DoDocument();
        // The page offset belongs to the screen form; on pre-printed paper the same text stands at
        // its plain x, 1.1 instead of 1.9.
        const double shift = c.preprinted ? 0 : 0.8;
        const auto address = FindPageText(doc(), street + QStringLiteral(u"     โทร."));
        ASSERT_TRUE(address);
        EXPECT_NEAR(address->x, 1.1 + shift, 1e-9);
        EXPECT_NEAR(address->y, 3.8, 1e-9);
        // A one-line address is drawn as a point text; just the two-line one needs a box to wrap
        // in.
        EXPECT_EQ(address->box, c.twoLines);
        // One more address line takes one more row of the header, and the rows are 0.8 apart.
        const double down = c.twoLines ? 0.8 : 0;
        // The address is part of the header of every page, so the second page must move down by
        // the same amount as the first.
        for (int page : {1, 2}) {
            const auto statement = PageTextsStarting(QStringLiteral(u"ผู้รับผิดชอบการบรรจุ"), page);
            ASSERT_EQ(statement.size(), 1);
            EXPECT_NEAR(statement[0].y, 4.6 + down, 1e-9);
            EXPECT_NEAR(FindPageText(doc(), QStringLiteral(u"ลำดับ"), page)->y, 9.5 + down, 1e-9);
            // The table gives up its height at the top: the totals row and the signatures below it
            // keep their places with either address.
            EXPECT_NEAR(FindPageText(doc(), QStringLiteral(u"รวม/ยกไป"), page)->y, 25.1, 1e-9);
            EXPECT_NEAR(PageTextsStarting(QStringLiteral(u"(ลายมือชื่อ"), page)[0].y, 27.5, 1e-9);
        }
        // The lines start at 10.7, or at 11.5 below a two-line address, on the page and in the
        // member alike.
        EXPECT_DOUBLE_EQ(slip.mFirstLineY, 10.7 + down);
        // Page 2 starts with row 8, or with row 7 when the address takes two lines (the seventh
        // row's address would end on the totals rule).
        const auto next = FindPageText(doc(), c.twoLines ? QStringLiteral("7") : QStringLiteral("8"), 2);
        // Finds the row by its item number, which Lines() counts from 1.
        ASSERT_TRUE(next);
        EXPECT_NEAR(next->y, 10.7 + down, 1e-9);
        if (c.twoLines) {
            // The box is as wide as the underline below it: 19.6 - 1.1 = 18.5.
            EXPECT_NEAR(address->width, 18.5, 1e-9);
            EXPECT_NEAR(address->height, 2, 1e-9);
            EXPECT_TRUE(address->wrap);
            // The distance between wrapped lines is not among the fields checked above, so the
            // drawing operation itself is searched for by its text.
            for (const platform::PageOp& op : doc().pages[0].ops)
                if (const auto* b = std::get_if<platform::TextBoxOp>(&op); b && b->text() == address->text) {
                    // The pitch is in twips, 1440 to the inch, so 0.8 cm gives about 453.54. With
                    // it the second wrapped line falls on the second underline instead of drifting
                    // off it.
                    EXPECT_NEAR(b->layout->pitch(), 0.8 * 1440 / 2.54, 1e-6);
                }
            // The two underlines of the address: 3.8 + 0.64 = 4.44, and one row further down 5.24.
            for (double y : {4.44, 5.24}) {
                bool found = false;
                // Compares the positions by hand because hasLine() counts x before the page
                // offset, while here the offset depends on the case.
                for (const platform::LineOp& l : testing_support::PageLines(doc(), 1))
                    found |= std::abs(l.y1Cm - y) < 1e-6 && std::abs(l.x1Cm - (1.1 + shift)) < 1e-6
                             && std::abs(l.x2Cm - (19.6 + shift)) < 1e-6;
                EXPECT_TRUE(found) << y;
            }
        }
    }
}

// Goes through the values of conttype and TRANTYPE, the ends and NULL included, and checks that
// the three forms agree on the container kind and the means of transport.
TEST_F(HeadersTest, ContainerKindsAndVehicles)
{
    struct Case {
        QVariant conttype;
        QString trantype;
        // Kept apart from kind because the two can differ: conttype 4 marks the box yet prints no
        // kind.
        bool mark;
        QString kind, vehicle;
    };
    // The vessel is SHIP in every case, yet it is printed for TRANTYPE 1 alone. Codes 2 to 5 print
    // a fixed word in its place, and 6 or an empty code prints nothing. For conttype, 0 and NULL
    // leave the box unmarked.
    const Case cases[] = {
        {1, QStringLiteral("1"), true, QStringLiteral("FCL"), QStringLiteral("SHIP")},
        {2, QStringLiteral("2"), true, QStringLiteral("LCL"), QStringLiteral(u"รถไฟ")},
        {3, QStringLiteral("3"), true, QStringLiteral("MTY"), QStringLiteral(u"รถยนต์")},
        {4, QStringLiteral("4"), true, QString(), QStringLiteral(u"เครื่องบิน")},
        {0, QStringLiteral("5"), false, QString(), QStringLiteral(u"ไปรษณีย์")},
        {QVariant(), QStringLiteral("6"), false, QString(), QString()},
        {QVariant(), QString(), false, QString(), QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Taken before n is raised, so trace 0 belongs to reference K1.
        SCOPED_TRACE(n);
        const QString ref = QStringLiteral("K%1").arg(++n);
        addDeclaration(ref,
                       {{QStringLiteral("conttype"), c.conttype},
                        {QStringLiteral("TRANTYPE"), c.trantype},
                        {QStringLiteral("vessel"), QStringLiteral("SHIP")}},
                       Lines(1));
        containerdocs::TransferSlip slip{vp};
        compose(slip, ref);
        // An unmarked box is expected as an empty text, since textAt() gives "" when nothing
        // stands there.
        EXPECT_EQ(textAt(1, 1.4, 5.485), c.mark ? QStringLiteral("X") : QString());
        EXPECT_EQ(textAt(1, 4.65, 5.4), c.kind);
        EXPECT_EQ(textAt(1, 2.6, 7.8), c.vehicle);
        // The underlines of the kind and of the vehicle must stand in each case, also where the
        // value above them is blank.
        EXPECT_TRUE(hasLine(1, 4.5, 6.04, 9.8, 6.04));
        EXPECT_TRUE(hasLine(1, 2.6, 8.44, 15.8, 8.44));
        containerdocs::VesselChangeRequest vessel{vp};
        compose(vessel, ref);
        // This form names the container in its running text and is not checked for a mark; the
        // slip and the port form are.
        EXPECT_EQ(textAt(1, 12.1, 4.6), c.kind);
        EXPECT_EQ(textAt(1, 2.6, 6.2), c.vehicle);
        containerdocs::PortChangeRequest port{vp};
        compose(port, ref);
        EXPECT_EQ(textAt(1, 1.4, 4.785), c.mark ? QStringLiteral("X") : QString());
        EXPECT_EQ(textAt(1, 4.65, 4.7), c.kind);
        EXPECT_EQ(textAt(1, 2.6, 7.1), c.vehicle);
    }
}

// The parts of the address are trimmed, but the separators of absent parts stay: " A " loses its
// own blanks, two blanks lead to B and three follow it. That makes the same five blanks that the
// slip's width test counts after a lone addrl1.
TEST_F(HeadersTest, AddressTextsKeepTheirBlanks)
{
    addDeclaration(QStringLiteral("AD"),
                   {{QStringLiteral("addrl1"), QStringLiteral(" A ")}, {QStringLiteral("addrl3"), QStringLiteral("B")}},
                   Lines(1));
    containerdocs::VesselChangeRequest vessel{vp};
    compose(vessel, QStringLiteral("AD"));
    EXPECT_EQ(textAt(1, 1.1, 3.8), QStringLiteral("A  B   "));
    containerdocs::PortChangeRequest port{vp};
    compose(port, QStringLiteral("AD"));
    EXPECT_EQ(textAt(1, 1.1, 3.1), QStringLiteral("A  B   "));
    // The slip puts its telephone caption before the number and prints it without a number too;
    // the two requests print the bare number, so their text ends in blanks.
    containerdocs::TransferSlip slip{vp};
    compose(slip, QStringLiteral("AD"));
    EXPECT_EQ(textAt(1, 1.1, 3.8), QStringLiteral(u"A  B   โทร."));
}

// The total in the counter must be right from page 1 on, although the lines of the later pages are
// drawn after it.
TEST_F(HeadersTest, PageCountersOnEveryPage)
{
    // A slip with a one-line address holds seven rows on its first page, which leaves eight of the
    // 15 for two more pages.
    addDeclaration(QStringLiteral("P3"), ContainerHeader(), Lines(15));
    for (Form f : {Form::Slip, Form::Vessel, Form::Port}) {
        auto d = make(f);
        compose(*d, QStringLiteral("P3"));
        const double y = f == Form::Port ? 1.3 : 2.0;
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(textAt(p, 18, y), QStringLiteral("%1 / 3").arg(p));
            // The header is the same on every page.
            EXPECT_EQ(textAt(p, 2.6, f == Form::Port ? 2.3 : 3.0),
                      f == Form::Slip ? QStringLiteral(u"บริษัท ผู้บรรจุ จำกัด") : QStringLiteral(u"บริษัท ผู้ยื่น จำกัด"));
        }
    }
}

// Covers a declaration without a change row, with two rows, with a port code that has no entry,
// and with an entry that has no name.
TEST_F(HeadersTest, RequestedChanges)
{
    addDeclaration(QStringLiteral("C0"), ContainerHeader(), Lines(1));  // no change row
    addDeclaration(QStringLiteral("C2"), ContainerHeader(), Lines(1));  // two rows: the first counts
    addChange(QStringLiteral("C2"), QStringLiteral("FIRST"), QStringLiteral("V1"), QStringLiteral("2701"));
    addChange(QStringLiteral("C2"), QStringLiteral("SECOND"), QStringLiteral("V2"), QStringLiteral("0100"));
    addDeclaration(QStringLiteral("CU"), ContainerHeader(), Lines(1));  // a port rfars does not hold
    addChange(QStringLiteral("CU"), QVariant(), QVariant(), QStringLiteral("9999"));
    addDeclaration(QStringLiteral("CN"), ContainerHeader(), Lines(1));  // a port without a name
    addChange(QStringLiteral("CN"), QVariant(), QVariant(), QStringLiteral("7777"));
    // Gives 7777 an entry with a NULL name, to set "found but nameless" apart from 9999, which has
    // no entry at all.
    ref().Execute(QStringLiteral("insert into rfars (ar_code, ar_name) values ('7777', NULL)"));

    containerdocs::VesselChangeRequest vessel{vp};
    compose(vessel, QStringLiteral("C0"));
    // The same object is composed for C0 and then for C2, so it has to take its values anew at
    // each load.
    EXPECT_EQ(textAt(1, 1.8, 8.6), QString());
    EXPECT_EQ(textAt(1, 16.9, 8.6), QString());
    EXPECT_EQ(textAt(1, 0.2, 8.6), QStringLiteral(u"เป็นชื่อเรือ"));
    EXPECT_EQ(textAt(1, 15, 8.6), QStringLiteral(u"เป็นเที่ยวเรือ"));
    // On this form the underlines of the requested vessel and voyage do not depend on a change
    // being recorded, unlike the port name on the port form below.
    EXPECT_TRUE(hasLine(1, 1.8, 9.24, 14.8, 9.24));
    EXPECT_TRUE(hasLine(1, 16.8, 9.24, 19.6, 9.24));
    compose(vessel, QStringLiteral("C2"));
    EXPECT_EQ(textAt(1, 1.8, 8.6), QStringLiteral("FIRST"));
    EXPECT_EQ(textAt(1, 16.9, 8.6), QStringLiteral("V1"));

    // One object serves the four cases in turn. CU follows C2, so a port name kept from the
    // earlier load would show up as a failure.
    containerdocs::PortChangeRequest port{vp};
    struct Case {
        QString ref;
        QString name;  // "" with underline, or nothing
        bool underline;
    };
    for (const Case& c : {Case{QStringLiteral("C0"), QString(), false},
                          Case{QStringLiteral("C2"), QStringLiteral(u"ท่าอากาศยานสุวรรณภูมิ"), true},
                          Case{QStringLiteral("CU"), QString(), false}, Case{QStringLiteral("CN"), QString(), true}}) {
        SCOPED_TRACE(c.ref.toStdString());
        compose(port, c.ref);
        EXPECT_EQ(textAt(1, 8.4, 8.7), c.name);
        // Tells a blank text from none, which textAt() cannot do as it gives "" for both: CN draws
        // an empty name with its underline, C0 and CU draw neither.
        EXPECT_EQ(textsAt(1, 8.4, 8.7).size(), c.underline ? 1 : 0);
        EXPECT_EQ(hasLine(1, 8.3, 9.34, 19.6, 9.34), c.underline);
        EXPECT_EQ(textAt(1, 0.2, 8.7), QStringLiteral(u"ขออนุญาตแก้ไขเขตท่าที่จะขนถ่ายสินค้า เป็นส่งออกทางท่า"));
    }
    // Neither the missing entry nor the NULL name may raise a message.
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u'\n').toStdString();
}

// The discharge port is printed as its name with the code in brackets, and a code without an
// entry, such as JPXXX, prints nothing at all, not even the bare code.
TEST_F(HeadersTest, DischargePortCodes)
{
    struct Case {
        QString code;
        QString printed;  // nothing when empty
    };
    // An entry with an empty iso_port, so that a code of a single letter can be matched by
    // coun_code alone.
    ref().Execute(QStringLiteral("insert into rfipc (coun_code, iso_port, port_name) values ('T', '', 'SHORT')"));
    int n = 0;
    for (const Case& c :
         {Case{QStringLiteral("USLAX"), QStringLiteral("LOS ANGELES (USLAX)")},
          Case{QStringLiteral("JPTYO"), QStringLiteral("TOKYO (JPTYO)")}, Case{QStringLiteral("JPXXX"), QString()},
          Case{QStringLiteral("T"), QStringLiteral("SHORT (T)")}}) {
        SCOPED_TRACE(c.code.toStdString());
        const QString ref = QStringLiteral("D%1").arg(++n);
        addDeclaration(ref, {{QStringLiteral("DISCHARGEPORT"), c.code}}, Lines(1));
        containerdocs::VesselChangeRequest vessel{vp};
        compose(vessel, ref);
        EXPECT_EQ(textAt(1, 2.6, 7.0), c.printed);
        // The underline stays for the unknown code too: 7.0 + 0.64 = 7.64.
        EXPECT_TRUE(hasLine(1, 2.6, 7.64, 19.6, 7.64));
    }
}

// A column that cannot be read must not stop the document: the conditions on it count as not met
// and the rest of the form is still drawn.
TEST_F(HeadersTest, AFailedTestCountsAsFalse)
{
    // Without the container kind column the box stays unmarked and the kind blank; the one report
    // names the column.
    own().Execute(QStringLiteral("alter table short_hdr drop column conttype"));
    // The header sets carlicense so that the car box has a reason to be marked while the container
    // box has none.
    addDeclaration(QStringLiteral("NT"), {{QStringLiteral("carlicense"), QStringLiteral("70-1")}}, Lines(1));
    containerdocs::PortChangeRequest port{vp};
    compose(port, QStringLiteral("NT"));
    EXPECT_EQ(textAt(1, 1.5, 4.7), QString());
    EXPECT_EQ(textAt(1, 4.65, 4.7), QString());
    // The car box depends on the licence, not on the dropped column, so it is still marked.
    EXPECT_EQ(textAt(1, 1.4, 5.585), QStringLiteral("X"));
    // The column decides both the mark and the kind, yet one message is expected, not one for each
    // use. The test stops here otherwise, as lastText() needs a message to read.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("short_hdr.conttype")));
}

// The two boxes are decided independently, the container by conttype and the car by carlicense, so
// a declaration with both values gets both marks.
TEST_F(HeadersTest, BothBoxesMarked)
{
    addDeclaration(QStringLiteral("BB"),
                   {{QStringLiteral("conttype"), 2}, {QStringLiteral("carlicense"), QStringLiteral("1")}}, Lines(1));
    containerdocs::PortChangeRequest port{vp};
    compose(port, QStringLiteral("BB"));
    EXPECT_EQ(textAt(1, 1.4, 4.785), QStringLiteral("X"));
    EXPECT_EQ(textAt(1, 1.4, 5.585), QStringLiteral("X"));
}

}  // namespace
