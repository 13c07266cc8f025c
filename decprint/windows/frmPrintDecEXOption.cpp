/*
 * Shows the declaration's further print options in a dialog and stores them on OK. Static tables
 * drive it: kChecks and kGroups tie widgets to option keys, and the column lists place them. The
 * constructor builds the widgets, keyed by name, and then fills them from mPrint.opt, so build has
 * to run before Form_Load. On OK, chosenOptions reads the widgets back through the same tables,
 * and the settings are written under one batch. ShowModal hands the stored options to the caller,
 * or nothing when none were stored.
 */
#include "decprint/windows/frmPrintDecEXOption.h"

#include "core/ProgramState.h"
#include "ui/ModalDialog.h"
#include "core/modAutoErrHandler.h"
#include "decprint/DecPrintOptionsLoad.h"
#include "decprint/windows/DialogButton.h"
#include "decprint/PrintSettings.h"
#include "core/MyFuncSql.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using decprint::DeclOption;
using decprint::DecPrintOptions;

namespace {

// Builds the step name given to Step: sub("SetAccess1") yields "(Form) frmPrintDec1Option::Sub
// SetAccess1".
QString sub(const char* name) { return QStringLiteral("(Form) frmPrintDec1Option::Sub ") + QLatin1String(name); }

// A check box or option button whose caption wraps onto further lines beyond a width, so that the
// dialog's columns stay narrow; a click anywhere on it toggles it.
template <class Button, QStyle::ControlElement Element, QStyle::PixelMetric Indicator, QStyle::PixelMetric Spacing>
class Wrapping : public Button {
public:
    Wrapping(const QString& text, QWidget* parent) : Button(text, parent) {}
    // Wrap width of the caption in pixels, without the indicator. A longer caption gets more lines
    // instead of a wider column.
    static constexpr int kTextWidth = 270;

    QSize sizeHint() const override
    {
        const QRect text =
            this->fontMetrics().boundingRect(QRect(0, 0, kTextWidth, 10000), Qt::TextWordWrap, this->text());
        // With an indicator of 13, a spacing of 6 and a caption measuring 250 by 32, the hint is
        // 13 + 6 + 250 + 2 = 271 wide and 32 + 2 = 34 high. A caption lower than the indicator
        // takes the indicator's size.
        return QSize(indent() + text.width() + 2, std::max(text.height(), indicator()) + 2);
    }
    // Equal to the size hint, so that a layout does not squeeze the button until wrapped lines are
    // cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        // The style draws only the indicator, in the strip left of the caption. With the text left
        // in, it would paint its own caption there besides the wrapped one drawn below.
        opt.text.clear();
        opt.rect = QRect(0, 0, indent(), this->height());
        p.drawControl(Element, opt);
        p.setPen(
            this->palette().color(this->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(this->rect().adjusted(indent(), 0, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                   this->text());
    }
    // The Qt base classes accept clicks only in the area the style works out for its own layout,
    // which need not cover the wrapped lines.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

private:
    // The width metric also stands for the indicator's height in sizeHint.
    int indicator() const { return this->style()->pixelMetric(Indicator, nullptr, this); }
    int indent() const { return indicator() + this->style()->pixelMetric(Spacing, nullptr, this); }
};
using WrappingCheck =
    Wrapping<QCheckBox, QStyle::CE_CheckBox, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing>;
using WrappingOption = Wrapping<QRadioButton, QStyle::CE_RadioButton, QStyle::PM_ExclusiveIndicatorWidth,
                                QStyle::PM_RadioButtonLabelSpacing>;

// A check box of one flag: checked when the flag is True, or, for `inverted`, when it is False.
struct CheckSpec {
    const char* name;
    const char16_t* caption;
    // Has to be a key FindDeclOption knows, of an option held as a flag: Form_Load and
    // chosenOptions use the result without a test.
    const char* key;
    // Check7, for instance, is inverted over PRINTCSCARDID: a True flag shows it unticked, and
    // ticking it makes the flag False. Form_Load and chosenOptions both apply this, and must stay
    // mirror images.
    bool inverted;
};

// An option-button group: the buttons and the value each stands for; `fallback` is the button
// chosen for a value no button names (none when empty).
struct ButtonSpec {
    const char* name;
    const char16_t* caption;
    // Used as the button's id in its QButtonGroup. It must not be -1, which Qt uses for "no
    // button"; 0 is fine and is in use.
    int value;
};
struct GroupSpec {
    const char* frame;
    const char16_t* caption;  // frame caption, or nullptr
    const char* label;        // label above the buttons, or nullptr
    const char16_t* labelText;
    const char* key;
    // Places left out of an initializer are zeroed, so their name is null and build skips them. A
    // fourth button needs a larger array.
    ButtonSpec buttons[3];  // unused places have no name
    // A stored 3 for PRINTCSCARDOPT matches no button, so Option1 is chosen and OK would store 1.
    // Frame7 has no fallback: an unknown FRIINSFOR value checks nothing and is kept.
    const char* fallback;
};

// Columns of the dialog, top to bottom; a name starting with "Frame" is a group.
const CheckSpec kChecks[] = {
    {"Check1", u"พิมพ์วันที่ออกบัตรผู้จัดการ", "PRINTCSCARD_ISSDATE", false},
    {"Check5", u"พิมพ์วันที่หมดอายุบัตรผู้จัดการ", "PRINTCSCARD_EXPDATE", false},
    {"Check2", u"พิมพ์รหัสประเภทเอกสาร", "PRINTDOCTYPE", false},
    {"Check3", u"พิมพ์ FACTORY NO.", "PRINTFACTORY", false},
    {"Check6", u"พิมพ์ Bar Code", "PRINTBARCODE", false},
    {"Check7", u"ไม่พิมพ์เลขประจำตัวผู้ผ่านพิธีการ", "PRINTCSCARDID", true},
    {"Check8", u"ไม่พิมพ์เลขประจำตัวบัตรผู้จัดการ", "PRINTCARDID", true},
    {"Check4", u"ไม่พิมพ์ชื่อผู้ส่งออก/ผู้รับมอบ", "PRINTCSCARDNAME", true},
    {"Check9", u"แสดงราคาประเมินอากรเป็น 0", "ASSESSZERO", false},
    {"Check10", u"พิมพ์ Remark", "PRNREMARKDET", false},
    {"Check27", u"พิมพ์ Remark ในช่องขวามือ แทนช่องชื่อสินค้า", "PRINTREMARK1", true},
    {"Check13", u"พิมพ์ version ของสูตรการผลิต", "PRINTMODELVER", false},
    {"Check14", u"พิมพ์ เลขที่ประจำตัวผู้เสียภาษีอากรของบริษัทผู้ยื่นสูตร", "PRINTFMLTAXID", false},
    {"Check15", u"พิมพ์ VOY เรือ", "PRINTVOY", false},
    {"Check11", u"ยอดรวมเงินต่างประเทศ ไม่ต้องเอา No commercial มารวมด้วย", "PRINTTOTALFOC", true},
    {"Check23", u"ยอดรวมเงินบาท ไม่ต้องเอา No commercial มารวมด้วย", "PRINTTOTALFOC2", true},
    {"Check38", u"พิมพ์ชื่อ BROKER ", "PRINTBROKER", false},
    {"Check40", u"พิมพ์รหัสบริษัท ", "PRINTCMCODE", false},
    {"Check12", u"พิมพ์รายการ Short ที่หน้าสุดท้าย", "PRINTSHORT", false},
    {"Check16", u"พิมพ์ Self. Cert.", "PRINTSELFCERT", false},
    {"Check17", u"ถ้าใช้ AEO REF.NO. ของผู้ส่งของออก ให้พิมพ์ในช่อง ผู้ส่งของออก ", "PRINTAEOREFEXPORTER", false},
    {"Check18", u"พิมพ์ปีสินค้า", "PRINTPRDYEAR", false},
    {"Check19", u"พิมพ์รหัสสินค้าทุกรายการ", "PRINTPRODUCT_ID", false},
    {"Check20", u"พิมพ์รหัสสินค้าเฉพาะใช้สิทธิ์ BOI", "PRINTPRODUCT_ID_BOI", false},
    {"Check21", u"พิมพ์ลักษณะสินค้า", "PRINTPRODUCT_ATT", false},
    {"Check24", u"พิมพ์ Discount", "PRINTDISCOUNT", false},
    {"Check22", u"พิมพ์ Delivery term", "PRINTDELI_TERM", false},
    {"Check25", u"พิมพ์ใบสลักหลัง กรณีเอกสาร B หรือ D ให้พิมพ์ Release เหมือนกับ Loaded", "PRINTDECBACKRELE1", false},
    {"Check28", u"พิมพ์เลขที่ใบขน_Job code_วันที่สถานะ", "PRINTBOTTOM1", false},
    {"Check29", u"พิมพ์ Total Inv. QTY.", "PRINTTOTALINVQTY", false},
    {"Check39", u"ถ้ามีหน่วย QTY. มากกว่า 2 ให้พิมพ์ที่ท้ายใบขน", "PRINTTOTALQTYMEMO", false},
    {"Check48", u"ใช้สิทธิ์ 19 ทวิ ให้พิมพ์ มาตรา 29", "M19NEW", false},
    {"Check32", u"แสดง PO NO. ที่รายการสินค้า", "PRINTPONODET", false},
    {"Check34", u"พิมพ์ Invoice no. ในทุกรายการเสมอ", "PRINTINVNOALWAYS", false},
    {"Check35", u"พิมพ์ AEO Ref.no.", "PRINTAEOREFNO", false},
    {"Check36", u"แสดงข้อความ Other charge จาก Invoice header", "PRINTOTHCHINVHDR", false},
    {"Check37", u"ไม่พิมพ์ใบอนุญาตในแต่ละรายการ", "PRINTPERMITDET", true},
    {"Check31", u"ไม่พิมพ์ Formula BOI", "PRINTFORMULA_BOI2", false},
    {"Check26", u"พิมพ์ Formula BOI แทนรหัสสินค้า", "PRINTFORMULA_BOI1", false},
    {"Check33", u"ไม่พิมพ์ค่า For.", "PRINTFOR", true},
};

// The numbers are the option values themselves, so changing one changes what an already stored
// setting selects. Frame9 stands in no column list because build nests it inside Frame5.
const GroupSpec kGroups[] = {
    {"Frame1",
     u"พิมพ์ชื่อผู้ส่งออก / ผู้รับมอบ",
     nullptr,
     nullptr,
     "PRINTCSCARDOPT",
     {{"Option1", u"พิมพ์ชื่อผู้ถือบัตรต.ย.ลายมือชื่อ", 1},
      {"Option2", u"Customs Broker", 2},
      {"Option18", u"พิมพ์ชื่อบริษัทผู้ส่งออก", 4}},
     "Option1"},
    {"Frame2",
     u"ชื่อผู้ถือบัตรผ่านพิธีการ กรณีเป็น N/A ให้พิมพ์",
     nullptr,
     nullptr,
     "PRINTCCARD",
     {{"Option3", u"N/A", 1}, {"Option4", u" -", 0}},
     "Option4"},
    {"Frame3",
     u"การแสดงข้อมูลวันที่/เวลา Release/Load ",
     nullptr,
     nullptr,
     "PRINTRELELOAD",
     {{"Option6", u"ข้อมูลจาก Response file ของกรมศุลฯ", 1}, {"Option7", u"ข้อมูลจากการบันทึก/แก้ไข ", 2}},
     "Option7"},
    {"Frame4",
     nullptr,
     "Label1",
     u"กรณีพิมพ์ใบขนแบบกรมศุล",
     "PRINTQTYOPT",
     {{"Option8", u"พิมพ์เฉพาะปริมาณตามใบขน", 1}, {"Option9", u"พิมพ์เฉพาะปริมาณตาม Invoice", 2}},
     "Option8"},
    {"Frame5",
     nullptr,
     "Label2",
     u"กรณีพิมพ์ใบขนแบบ A4 หรือ แบบใบขนเก่า",
     "PRINTQTYOPT2",
     {{"Option10", u"พิมพ์ปริมาณตามใบขนและปริมาณตาม Invoice", 1},
      {"Option11", u"พิมพ์เฉพาะปริมาณตามใบขน", 2},
      {"Option12", u"พิมพ์เฉพาะปริมาณตาม Invoice", 3}},
     "Option10"},
    {"Frame9",
     nullptr,
     nullptr,
     nullptr,
     "PRINTQTYSEQ",
     {{"Option21", u"พิมพ์ปริมาณตามใบขนก่อนปริมาณตาม Invoice", 1}, {"Option22", u"พิมพ์ปริมาณตาม Invoice ก่อนปริมาณตามใบขน", 0}},
     "Option22"},
    {"Frame6",
     u"ช่องใบอนุญาต ใบขนฯฟอร์มเก่า",
     nullptr,
     nullptr,
     "PRINTPERMITCONTROL",
     {{"Option13", u"พิมพ์จากข้อมูลใบอนุญาตในส่วน Export Header", 1},
      {"Option14", u"พิมพ์จากข้อมูลใบอนุญาตใน Invoice detail", 2},
      {"Option24", u"ไม่ต้องพิมพ์", 3}},
     "Option24"},
    {"Frame7",
     u"พิมพ์ค่า Fr. Ins. For.",
     nullptr,
     nullptr,
     "FRIINSFOR",
     {{"Option15", u"พิมพ์สกุลเงินต่างประเทศ และ เงินบาท", 3},
      {"Option16", u"พิมพ์สกุลเงินต่างประเทศอย่างเดียว", 2},
      {"Option17", u"ไม่พิมพ์ค่า Fr. , Ins.", 1}},
     nullptr},
    {"Frame8",
     nullptr,
     nullptr,
     nullptr,
     "PRINTPRODUCT_IDPOS",
     {{"Option19", u"พิมพ์รหัสสินค้า ก่อนชื่อสินค้า", 1},
      {"Option20", u"พิมพ์รหัสสินค้า หลังชื่อสินค้า", 2},
      {"Option23", u"พิมพ์รหัสสินค้าระหว่างชื่อสินค้าอังกฤษและไทย", 3}},
     "Option20"},
    {"Frame10",
     nullptr,
     nullptr,
     nullptr,
     "OPTINVDATE1",
     {{"Option25", u"Invoice date 2 หลัก", 1}, {"Option26", u"Invoice date 4 หลัก", 2}},
     "Option25"},
};

// What stands in each column, top to bottom: check boxes, groups ("Frame..") and the free-item
// text ("FOC").
const char* const kColumn1[] = {"Check1",  "Check5",  "Check2",  "Check3",  "Check6",  "Check7",  "Check8",
                                "Check4",  "Frame1",  "Frame2",  "Check9",  "Check10", "Check27", "Check13",
                                "Check14", "Check15", "Check11", "Check23", "Frame10"};
const char* const kColumn2[] = {"Frame3",  "Frame4",  "Frame5",  "Frame7",  "FOC",    "Check12",
                                "Check16", "Check17", "Check18", "Check19", "Check20"};
// A name in a column list must be "FOC" or stand in kGroups or kChecks. In turn a kChecks row
// needs a place, since Form_Load sets a box for it; Check33 gets its place inside Frame7.
const char* const kColumn3[] = {"Check25", "Check28", "Check29", "Check39", "Check48", "Check32", "Check34",
                                "Check35", "Check36", "Check37", "Frame6",  "Check31", "Check26", "Frame8",
                                "Check21", "Check24", "Check22", "Check38", "Check40"};

// Returns a pointer into the static table, or null for an unknown name. build dereferences the
// result directly, so a misspelt name in a column list would fail there.
const CheckSpec* checkSpec(const QString& name)
{
    for (const CheckSpec& c : kChecks)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Null is an ordinary answer here: build takes it to mean that the name belongs to a check box.
const GroupSpec* groupSpec(const QString& frame)
{
    for (const GroupSpec& g : kGroups)
        if (frame == QLatin1String(g.frame))
            return &g;
    return nullptr;
}

// The number a group stands for: the choice itself, a flag as 1 / 0.
int groupValue(const DeclOption& o, const DecPrintOptions& opt)
{
    // A null choice marks an option held as a flag. Its True becomes 1 and False 0, so it can be
    // matched against button ids like a number.
    return o.choice ? opt.*o.choice : (opt.*o.flag ? 1 : 0);
}

// The reverse of groupValue; for a flag, any value other than 0 counts as True.
void setGroupValue(const DeclOption& o, DecPrintOptions& opt, int value)
{
    if (o.choice)
        opt.*o.choice = value;
    else
        opt.*o.flag = value != 0;
}

// Suggestions only: the box is editable, and chosenOptions takes whatever text stands in it.
const QStringList kFreeItemList{QStringLiteral("NO COMMERCIAL VALUE"), QStringLiteral("FOC."),
                                QStringLiteral("Free of charge")};

}  // namespace

frmPrintDecEXOption::frmPrintDecEXOption(decprint::DeclarationPrint& print, SaveSettingFn save, QWidget* parent)
    : QDialog(parent), mPrint(print), mSave(std::move(save))
{
    setObjectName(QStringLiteral("frmPrintDecEXOption"));
    setWindowTitle(QStringLiteral(u"Option อื่นๆ (พิมพ์ใบขน)"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Without a save function from the caller, settings go to WritePrintSetting. SaveSettingDB
    // calls mSave untested, so it has to be filled here.
    if (!mSave)
        mSave = [this](const QString& a, const QString& g, const QString& k, const QString& v) {
            decprint::WritePrintSetting(mPrint, a, g, k, v);
        };
    build();
    Form_Load();
}

void frmPrintDecEXOption::build()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));

    auto makeCheck = [&](const CheckSpec& c, QWidget* parent) {
        auto* box = new WrappingCheck(QString::fromUtf16(c.caption), parent);
        box->setObjectName(QLatin1String(c.name));
        // The object name is the key under which Form_Load and chosenOptions find the box again.
        mChecks.insert(box->objectName(), box);
        return box;
    };
    // A std::function rather than auto, because the lambda calls itself to put Frame9 inside
    // Frame5.
    std::function<QGroupBox*(const GroupSpec&, QWidget*)> makeGroup = [&](const GroupSpec& g, QWidget* parent) {
        auto* frame = new QGroupBox(g.caption ? QString::fromUtf16(g.caption) : QString(), parent);
        frame->setObjectName(QLatin1String(g.frame));
        mFrames.insert(frame->objectName(), frame);
        auto* layout = new QVBoxLayout(frame);
        layout->setSpacing(0);
        layout->setContentsMargins(6, 2, 6, 4);
        if (g.label) {
            auto* label = new QLabel(QString::fromUtf16(g.labelText), frame);
            label->setObjectName(QLatin1String(g.label));
            layout->addWidget(label);
        }
        auto* buttons = new QButtonGroup(frame);
        buttons->setObjectName(QLatin1String(g.key));
        buttons->setExclusive(true);
        mGroups.insert(QLatin1String(g.key), buttons);
        for (const ButtonSpec& b : g.buttons) {
            if (!b.name)
                continue;
            auto* r = new WrappingOption(QString::fromUtf16(b.caption), frame);
            r->setObjectName(QLatin1String(b.name));
            // With the option value as id, group->button(value) finds the button on loading and
            // checkedId() gives the value back on saving, with no further lookup.
            buttons->addButton(r, b.value);
            mOptions.insert(r->objectName(), r);
            layout->addWidget(r);
        }
        if (QLatin1String(g.frame) == QLatin1String("Frame5"))
            layout->addWidget(makeGroup(*groupSpec(QStringLiteral("Frame9")), frame));
        if (QLatin1String(g.frame) == QLatin1String("Frame7"))
            layout->addWidget(makeCheck(*checkSpec(QStringLiteral("Check33")), frame));
        return frame;
    };

    auto* columns = new QHBoxLayout;
    auto addColumn = [&](const auto& names) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        for (const char* n : names) {
            const QString name = QLatin1String(n);
            if (name == QLatin1String("FOC")) {
                Label3 = new QLabel(QStringLiteral(u"รายการของแถม ให้พิมพ์ว่า"), content);
                Label3->setObjectName(QStringLiteral("Label3"));
                TDBCombo1 = new QComboBox(content);
                TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
                TDBCombo1->setEditable(true);
                // Pressing Return on typed text must not add it to the list of suggestions.
                TDBCombo1->setInsertPolicy(QComboBox::NoInsert);
                auto* row = new QHBoxLayout;
                row->addWidget(Label3);
                row->addWidget(TDBCombo1, 1);
                column->addLayout(row);
            } else if (const GroupSpec* g = groupSpec(name)) {
                column->addWidget(makeGroup(*g, content));
            } else {
                column->addWidget(makeCheck(*checkSpec(name), content));
            }
        }
        column->addStretch(1);
        columns->addLayout(column);
    };
    addColumn(kColumn1);
    addColumn(kColumn2);
    addColumn(kColumn3);
    content->setLayout(columns);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    // The scroll area takes ownership of content, which was created without a parent.
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    OKButton = decprint::DialogButton(this, "OKButton", QStringLiteral("OK"), QStyle::SP_DialogSaveButton,
                                      QStringLiteral(u"บันทึก Option การพิมพ์ (OK)"));
    CancelButton = decprint::DialogButton(this, "CancelButton", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton,
                                          QStringLiteral(u"ปิดโดยไม่บันทึก (Cancel)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    constexpr int kMargin = 6, kSpacing = 4;
    main->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    main->setSpacing(kSpacing);
    main->addLayout(buttons);
    main->addWidget(scroll, 1);

    // The whole content shows when the screen allows; a smaller screen scrolls it.
    const QSize need = content->sizeHint();
    // For content of 900 by 700 and a button row 30 high, this gives 900 + 12 + 8 = 920 by 700 +
    // 30 + 4 + 12 + 8 = 754.
    resize(need.width() + 2 * kMargin + 8, need.height() + buttons->sizeHint().height() + kSpacing + 2 * kMargin + 8);

    // toggled also fires when code changes the box, which clicked does not. The exclusion of
    // Check19 and Check20 therefore holds while Form_Load fills them too.
    connect(check(QStringLiteral("Check19")), &QCheckBox::toggled, this, [this](bool) { Check19_Click(); });
    connect(check(QStringLiteral("Check20")), &QCheckBox::toggled, this, [this](bool) { Check20_Click(); });
    connect(OKButton, &QPushButton::clicked, this, &frmPrintDecEXOption::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmPrintDecEXOption::CancelButton_Click);
}

void frmPrintDecEXOption::Form_Load()
{
    const DecPrintOptions& opt = mPrint.opt;
    // The hidden box is still filled and read back, so OK stores PRINTVOY as it was loaded.
    check(QStringLiteral("Check15"))->setVisible(false);
    // Check19 before Check20: with both options on, Check20 clears Check19.
    for (const CheckSpec& c : kChecks) {
        const DeclOption* o = decprint::FindDeclOption(QLatin1String(c.key));
        // -> binds tighter than .*, so this reads opt through the member pointer o->flag.
        const bool on = opt.*o->flag;
        check(QLatin1String(c.name))->setChecked(c.inverted ? !on : on);
    }
    for (const GroupSpec& g : kGroups) {
        const DeclOption* o = decprint::FindDeclOption(QLatin1String(g.key));
        QButtonGroup* group = mGroups.value(QLatin1String(g.key));
        // Null when no button has the stored value as its id; the group's fallback, if there is
        // one, then steps in.
        QAbstractButton* b = group->button(groupValue(*o, opt));
        if (!b && g.fallback)
            b = option(QLatin1String(g.fallback));
        if (b)
            b->setChecked(true);
    }
    // Hiding the frame does not take it out of saving: chosenOptions still reads its checked
    // button.
    frame(QStringLiteral("Frame1"))->setVisible(!core::state().bCounterService);
    // Filling an empty combo box makes its first item current, so the stored text has to be set
    // afterwards, which Form_Activate does.
    TDBCombo1->clear();
    TDBCombo1->addItems(kFreeItemList);
    SetAccess1();
    mActivated = false;
    Form_Activate();
}

void frmPrintDecEXOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs once control is back in the event loop. Form_Load has activated the dialog by then, so
    // the call returns at once and typed text is not overwritten.
    QTimer::singleShot(0, this, &frmPrintDecEXOption::Form_Activate);
}

void frmPrintDecEXOption::Form_Activate()
{
    if (mActivated)
        return;
    TDBCombo1->setEditText(mPrint.opt.mFocText);
    mActivated = true;
}

void frmPrintDecEXOption::SetAccess1()
{
    // Editing is allowed unless bGetSettingDB is set; only then is the user's right looked up.
    mEditing = true;
    if (core::state().bGetSettingDB) {
        // A user without a row may edit; a right that cannot be read is no right.
        bool allowed = false;
        const bool read = Step(sub("SetAccess1"), 10000, [&] {
            platform::Recordset rs = core::OwnConn().Query(QStringLiteral("select p12 from username where uname=?"),
                                                           {core::state().mUserName});
            // IsEOF is tested first because there is no field to read without a row. With a row, a
            // p12 of 0 refuses editing and any other number allows it.
            allowed = rs.IsEOF() || MyFunc::dfNumber(rs.Field(0)).toDouble() != 0;
        });
        // allowed alone is not enough: the read must also have succeeded.
        mEditing = read && allowed;
    }
    if (mEditing)
        return;
    // The controls are disabled but still show the current options. OK stays enabled, and
    // OKButton_Click turns it into a rejection.
    for (QCheckBox* c : std::as_const(mChecks))
        c->setEnabled(false);
    for (QRadioButton* r : std::as_const(mOptions))
        r->setEnabled(false);
    TDBCombo1->setEnabled(false);
}

// Clearing the other box fires its handler in turn, which finds it unticked and does nothing, so
// the two handlers cannot chase each other.
void frmPrintDecEXOption::Check19_Click()
{
    if (check(QStringLiteral("Check19"))->isChecked())
        check(QStringLiteral("Check20"))->setChecked(false);
}

void frmPrintDecEXOption::Check20_Click()
{
    if (check(QStringLiteral("Check20"))->isChecked())
        check(QStringLiteral("Check19"))->setChecked(false);
}

DecPrintOptions frmPrintDecEXOption::chosenOptions() const
{
    // Starts from the current options, so those without a control here keep their values and are
    // written back unchanged.
    DecPrintOptions next = mPrint.opt;
    for (const CheckSpec& c : kChecks) {
        const DeclOption* o = decprint::FindDeclOption(QLatin1String(c.key));
        const bool checked = check(QLatin1String(c.name))->isChecked();
        next.*o->flag = c.inverted ? !checked : checked;
    }
    for (const GroupSpec& g : kGroups) {
        const DeclOption* o = decprint::FindDeclOption(QLatin1String(g.key));
        const int chosen = mGroups.value(QLatin1String(g.key))->checkedId();
        if (chosen != -1)  // a group without a chosen button leaves its option as it is
            setGroupValue(*o, next, chosen);
    }
    // Outer blanks are dropped, and an empty text is accepted as it is.
    next.mFocText = TDBCombo1->currentText().trimmed();
    return next;
}

void frmPrintDecEXOption::SaveSettingDB(const QString& mMain, const QString& mGroup, const QString& mitem,
                                        const QString& mValue)
{
    mSave(mMain, mGroup, mitem, mValue);
}

void frmPrintDecEXOption::OKButton_Click()
{
    // Without the right to edit, OK closes the dialog like Cancel and writes nothing.
    if (!mEditing) {
        done(QDialog::Rejected);
        return;
    }
    const DecPrintOptions next = chosenOptions();
    // Every key is stored, as one write where the store is the customer's table; the window
    // takes the options only once they are stored.
    const bool stored = Step(sub("OKButton_Click"), 10005, [&] {
        // The batch must exist before the first write and be committed after the last. A write
        // that throws skips Commit, and the dialog then stays open with mStored empty.
        decprint::PrintSettingsBatch batch(mPrint);
        // Walks all of DeclOptions rather than the dialog's tables, so options without a control
        // are stored too.
        for (const DeclOption& o : decprint::DeclOptions())
            SaveSettingDB(decprint::kPrintApp, decprint::kDeclSection, o.key, decprint::StoredText(o, next));
        batch.Commit();
    });
    if (!stored)
        return;
    mStored = next;
    done(QDialog::Accepted);
}

std::optional<DecPrintOptions> frmPrintDecEXOption::ShowModal()
{
    // Cleared first, so that a dialog shown again and then cancelled does not return the options
    // of an earlier OK.
    mStored.reset();
    ui::ExecDialog(*this);
    // The dialog's exit code is not needed: mStored holds a value only after a completed save.
    return mStored;
}

void frmPrintDecEXOption::CancelButton_Click() { done(QDialog::Rejected); }
