/*
 * Builds the editor's controls in code: a scroll area with the header rows and the line grid, and
 * below it the sums and two rows of command buttons. buildControls makes a host widget for each
 * part and passes it to one builder, which stores the controls in members and lays them out on
 * that host. buildHeader has to run before buildButtons, which puts a tooltip on Image3. It also
 * fills the control lists that setLocked and unlockControls loop over, so a new input that belongs
 * to no list has to be handled there by hand, as Image3 is.
 */
#include "shortdecl/windows/frmShort.h"

#include "shortdecl/windows/EditorInputs.h"
#include "shortdecl/windows/LineGrid.h"
#include "ui/ElidedLabel.h"
#include "ui/Icons.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace shortdecl;

// ------------------------------------------------------------------------------- controls

QLineEdit* frmShort::makeText(const char* name, int maxLength, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    // Zero keeps QLineEdit's own limit; Text2, the search text, is made that way.
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

// A combo whose drop-down is a table with one column for each heading. It starts without rows;
// fillCombo adds them later and takes its column count from the model made here. The text is free,
// so a code that matches no row can still be shown and saved.
QComboBox* frmShort::makeCombo(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Enter in the text must not add it to the list as a new row.
    c->setInsertPolicy(QComboBox::NoInsert);
    // setEditable has just created the line edit together with Qt's default completer, so the
    // completer can only be taken away after it. Without one, typed text is left as typed and not
    // completed to a row.
    c->setCompleter(nullptr);
    // The combo owns the model. fillCombo casts it back to QStandardItemModel, so another model
    // class here would break the filling and m3PLModel too.
    auto* model = new QStandardItemModel(0, int(headers.size()), c);
    model->setHorizontalHeaderLabels(headers);
    c->setModel(model);
    auto* view = new QTableView(c);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    c->setView(view);
    // No row is chosen, so the text starts empty.
    c->setCurrentIndex(-1);
    return c;
}

// Sets up the frame from the outside in. The scroll area and the grid inside it carry the stretch
// factors, so spare height goes to the lines and not to the header, sums or buttons.
void frmShort::buildControls()
{
    // Header and grid scroll together when the frame is smaller than they need; the sums line and
    // the command buttons stay below them, always in view.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    mScroll = new QScrollArea(this);
    mScroll->setObjectName(QStringLiteral("frmShortScroll"));
    // The content follows the size of the visible area and scroll bars appear only when it would
    // fall below its minimum, which the grid's minimum height largely sets.
    mScroll->setWidgetResizable(true);
    mScroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent, because setWidget below hands it to the scroll area.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("frmShortContent"));
    auto* main = new QVBoxLayout(content);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(4);
    auto* header = new QWidget(content);
    buildHeader(header);
    main->addWidget(header);
    auto* gridHost = new QWidget(content);
    buildGrid(gridHost);
    main->addWidget(gridHost, 1);
    // Called once the layout of the content is in place, as QScrollArea requires.
    mScroll->setWidget(content);
    outer->addWidget(mScroll, 1);
    // The parent is the frame and not the content, which keeps the sums and the buttons out of the
    // scrolling.
    auto* sumsHost = new QWidget(this);
    buildSums(sumsHost);
    outer->addWidget(sumsHost);
    auto* buttonHost = new QWidget(this);
    buildButtons(buttonHost);
    outer->addWidget(buttonHost);
    // The field that gets the focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this, content](QWidget*, QWidget* now) {
        // The new widget is null when the focus leaves the application. The test on the content
        // leaves out the buttons below. The grid itself is not scrolled to, but a cell editor
        // opened inside it is a different widget and is.
        if (now && content->isAncestorOf(now) && now != TDBGrid1)
            ui::ScrollIntoView(*mScroll, *now);
    });
}

// Builds the header from top to bottom, one block for each row: the controls are made and sized
// first, then passed to row with their captions. Qt tabs in order of creation unless told
// otherwise, so changing the order of the constructor calls also changes the path of the Tab key.
void frmShort::buildHeader(QWidget* host)
{
    // Plain captions get no object name and no member, since nothing here refers to them again.
    auto label = [host](const QString& text) { return new QLabel(text, host); };
    // A name shown beside a code: as wide as the row leaves it, never widening the window.
    auto named = [host](const char* name) {
        auto* l = new ui::ElidedLabel(host);
        l->setObjectName(QLatin1String(name));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(60);  // (kept only by the stretching names: see Label9)
        return l;
    };
    const QFontMetrics fm(font());
    // A field as wide as `chars` characters between the average and the widest.
    auto fieldWidth = [&fm](QWidget* w, int chars) {
        // With a W of 12 pixels and an average of 7, 14 characters give (12 + 7) * 14 / 2 + 16 =
        // 149. The multiplication comes before the integer division: halving 19 first would drop
        // half a pixel for each character and give 142.
        w->setFixedWidth((fm.horizontalAdvance(QLatin1Char('W')) + fm.averageCharWidth()) * chars / 2 + 16);
    };
    auto comboWidth = [](QComboBox* c, int chars) {
        // The width follows the given number of characters and not the rows, so filling the list
        // later does not move the row.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(chars);
    };
    auto flat = [](QGroupBox* g, QBoxLayout* l) {
        g->setFlat(true);
        l->setContentsMargins(4, 0, 4, 0);
        l->setSpacing(8);
    };
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    // One row of labels and fields; `named` stretches when the row has a name beside a code.
    auto row = [rows](std::initializer_list<QWidget*> widgets, QWidget* stretching = nullptr) {
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        // Only the stretching widget gets a factor, so it alone takes the width left over.
        for (QWidget* w : widgets)
            h->addWidget(w, w == stretching ? 1 : 0);
        // Without a stretching name, an empty stretch takes the spare width and keeps the fields
        // together on the left.
        if (!stretching)
            h->addStretch(1);
        rows->addLayout(h);
    };

    LABEL1 = new QLabel(host);
    LABEL1->setObjectName(QStringLiteral("LABEL1"));
    // Room for the mark of a new record, so that texts up to that width do not shift Label4 and
    // Frame1. GetData puts the transaction number here.
    LABEL1->setMinimumWidth(fm.horizontalAdvance(QStringLiteral(u"*** ข้อมูลใหม่ ***")) + 8);
    Label4 = new QLabel(host);
    Label4->setObjectName(QStringLiteral("Label4"));
    // The two filing options are children of this box because Qt makes radio buttons exclusive
    // among those with the same parent. On the host they would share one choice with other radio
    // buttons placed there.
    Frame1 = new QGroupBox(host);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PMOption1 = new QRadioButton(QStringLiteral("Paperless"), Frame1);
    PMOption1->setObjectName(QStringLiteral("PMOption1"));
    PMOption2 = new QRadioButton(QStringLiteral("Manual"), Frame1);
    PMOption2->setObjectName(QStringLiteral("PMOption2"));
    auto* f1 = new QHBoxLayout(Frame1);
    flat(Frame1, f1);
    f1->addWidget(PMOption1);
    f1->addWidget(PMOption2);
    row({label(QStringLiteral("Ref. no.")), LABEL1, Label4, Frame1});
    lblAccepted = new QLabel(host);
    lblAccepted->setObjectName(QStringLiteral("lblAccepted"));
    // Plain text keeps characters such as < from being read as markup. The label is hidden until
    // showAccepted has a difference to report, and a hidden widget takes no room in the layout.
    lblAccepted->setWordWrap(true);
    lblAccepted->setTextFormat(Qt::PlainText);
    lblAccepted->setForegroundRole(QPalette::Link);
    lblAccepted->hide();
    rows->addWidget(lblAccepted);

    Text1 = makeText("Text1", 14, host);
    fieldWidth(Text1, 14);
    Image3 = new QPushButton(host);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Image3->setFlat(true);
    // SetTData2 fills this list. The name beside it goes to Label5, which takes the spare width of
    // the row.
    txtCmcode = makeCombo("txtCmcode", {QStringLiteral(u"รหัสลูกค้า"), QStringLiteral(u"ชื่อลูกค้า")}, host);
    comboWidth(txtCmcode, 15);  // the longest customer codes whole
    Label5 = named("Label5");
    row({label(QStringLiteral(u"ใบขนสินค้าขาออกเลขที่")), Text1, Image3, label(QStringLiteral(u"รหัสบริษัท")), txtCmcode,
         label(QStringLiteral(u"ชื่อบริษัท")), Label5},
        Label5);

    Text3a = makeText("Text3a", 14, host);
    fieldWidth(Text3a, 14);
    TDBCombo9 = makeCombo("TDBCombo9", {QStringLiteral(u"รหัส"), QStringLiteral(u"ประเภทการขนส่ง")}, host);
    comboWidth(TDBCombo9, 2);
    Label9 = named("Label9");
    // The transport-mode name: the usual ones whole ("รถยนต์, คนเดินทางบก" the widest of them),
    // a longer one in its tooltip.
    // (A fixed width and policy: a layout gives a label whose size hint is ignored no room beyond
    // that hint, whatever its minimum width, and the label is then drawn over its neighbour.)
    Label9->setFixedWidth(fm.horizontalAdvance(QStringLiteral(u"รถยนต์, คนเดินทางบก")) + 8);
    Label9->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // SetTData3 fills this list; Label7 is the stretching name here, which is why Label9 needs its
    // fixed width.
    TDBCombo24 = makeCombo("TDBCombo24", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อด่าน")}, host);
    comboWidth(TDBCombo24, 5);
    Label7 = named("Label7");
    row({label(QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้า เลขที่")), Text3a, label(QStringLiteral(u"ประเภทการขนส่ง")),
         TDBCombo9, Label9, label(QStringLiteral(u"บรรทุกท่า/ส่งออกที่")), TDBCombo24, Label7},
        Label7);

    // Vessel, voyage and flight number: showHeader fills them from VESSEL, VOY and FLIGHTNO. The
    // vessel is stored as the text of the combo, so one missing from the list can be typed.
    TDBCombo7 = makeCombo("TDBCombo7", {QStringLiteral(u"ชื่อเรือ"), QStringLiteral(u"เลขทะเบียน")}, host);
    comboWidth(TDBCombo7, 24);
    Text4 = makeText("Text4", 12, host);
    fieldWidth(Text4, 12);
    Text11 = makeText("Text11", 10, host);
    fieldWidth(Text11, 10);
    row({label(QStringLiteral(u"ชื่อเรือ")), TDBCombo7, label(QStringLiteral(u"เที่ยวเรือ")), Text4,
         label(QStringLiteral("Flight no.")), Text11});

    Text3 = makeText("Text3", 10, host);
    fieldWidth(Text3, 10);
    TDBCombo6 = makeCombo("TDBCombo6", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อจังหวัด")}, host);
    comboWidth(TDBCombo6, 3);
    Label8 = named("Label8");
    // At least 140 pixels: a name measuring 120 gives 128 and so 140, one measuring 150 gives 158.
    // The fixed policy has the same reason as for Label9.
    Label8->setFixedWidth(std::max(140, fm.horizontalAdvance(QStringLiteral(u"พระนครศรีอยุธยา")) + 8));
    Label8->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Text12 = makeText("Text12", 30, host);
    // Narrower than the 30 characters it accepts, to save room in a full row; longer text scrolls
    // inside the box.
    fieldWidth(Text12, 16);
    Check1 = new QCheckBox(QStringLiteral(u" รถยนต์"), host);
    Check1->setObjectName(QStringLiteral("Check1"));
    row({label(QStringLiteral(u"เลขทะเบียนรถยนต์")), Text3, label(QStringLiteral(u"รหัสจังหวัดของทะเบียนรถยนต์")), TDBCombo6,
         Label8, label(QStringLiteral(u"ประเภทรถ")), Text12, Check1});

    Text5 = makeText("Text5", 17, host);
    fieldWidth(Text5, 17);
    Text7 = makeText("Text7", 4, host);
    fieldWidth(Text7, 5);
    Frame2 = new QGroupBox(host);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option0 = new QRadioButton(QStringLiteral("None"), Frame2);
    Option1 = new QRadioButton(QStringLiteral("FCL"), Frame2);
    Option2 = new QRadioButton(QStringLiteral("LCL"), Frame2);
    Option3 = new QRadioButton(QStringLiteral("MTY"), Frame2);
    auto* f2 = new QHBoxLayout(Frame2);
    flat(Frame2, f2);
    int digit = 0;
    // The last digit of the object name is the stored container type: setContType and
    // recordFromScreen read it back from there, so Option2 stands for 2. Renaming these buttons or
    // changing their order in this list changes what is saved, and a number of two digits would
    // not survive the reading.
    for (QRadioButton* o : {Option0, Option1, Option2, Option3}) {
        o->setObjectName(QStringLiteral("Option%1").arg(digit++));
        f2->addWidget(o);
    }
    row({label(QStringLiteral("Container no.")), Text5, label(QStringLiteral("Code Container")), Text7, Frame2});

    // Package count, gross weight and net weight, each with its unit in the combo that follows.
    // GetData also reads the net weight back from TDBNumber5 to set mTotNetW, so that box is more
    // than a display.
    TDBNumber36 = new NumberBox(0, host);
    TDBNumber36->setObjectName(QStringLiteral("TDBNumber36"));
    fieldWidth(TDBNumber36, 9);
    TDBCombo37 = makeCombo("TDBCombo37", {QStringLiteral(u"รหัสหน่วย"), QStringLiteral(u"ชื่อหน่วย")}, host);
    comboWidth(TDBCombo37, 3);
    TDBNumber2 = new NumberBox(3, host);
    TDBNumber2->setObjectName(QStringLiteral("TDBNumber2"));
    fieldWidth(TDBNumber2, 13);
    TDBComboGWUnit = makeCombo("TDBComboGWUnit", {QStringLiteral(u"หน่วยน้ำหนัก")}, host);
    comboWidth(TDBComboGWUnit, 3);
    TDBNumber5 = new NumberBox(3, host);
    TDBNumber5->setObjectName(QStringLiteral("TDBNumber5"));
    fieldWidth(TDBNumber5, 13);
    TDBComboNetWUnit = makeCombo("TDBComboNetWUnit", {QStringLiteral(u"หน่วยน้ำหนัก")}, host);
    comboWidth(TDBComboNetWUnit, 3);
    row({label(QStringLiteral(u"จำนวนหีบห่อรวม")), TDBNumber36, TDBCombo37, label(QStringLiteral("Gross Weight")),
         TDBNumber2, TDBComboGWUnit, label(QStringLiteral("Net Weight")), TDBNumber5, TDBComboNetWUnit});

    txt3PL = makeCombo("txt3PL", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อ")}, host);
    comboWidth(txt3PL, 8);
    // The same model that makeCombo created, kept so that the rows can be reached without going
    // through the combo.
    m3PLModel = qobject_cast<QStandardItemModel*>(txt3PL->model());
    Label50 = new QLabel(QStringLiteral("3PL Code"), host);
    Label50->setObjectName(QStringLiteral("Label50"));
    // The send date stands directly in the row, while the date and time of the update share
    // Frame3. showHeader fills them from SENDDATE, RCVDATE and RCVTIME.
    TDBDate2 = new DateBox(host);
    TDBDate2->setObjectName(QStringLiteral("TDBDate2"));
    fieldWidth(TDBDate2, 10);
    Frame3 = new QGroupBox(host);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    TDBDate1 = new DateBox(Frame3);
    TDBDate1->setObjectName(QStringLiteral("TDBDate1"));
    fieldWidth(TDBDate1, 10);
    Text6 = makeText("Text6", 8, Frame3);
    fieldWidth(Text6, 8);
    auto* f3 = new QHBoxLayout(Frame3);
    flat(Frame3, f3);
    f3->addWidget(new QLabel(QStringLiteral(u"วันที่ update"), Frame3));
    f3->addWidget(TDBDate1);
    f3->addWidget(new QLabel(QStringLiteral(u"เวลาที่ update"), Frame3));
    f3->addWidget(Text6);
    row({Label50, txt3PL, TDBDate2, Frame3});

    // The search row belongs to no record: showHeader and recordFromScreen leave it alone, and
    // setLocked opens it again after locking the rest.
    TDBCombo2 = makeCombo("TDBCombo2", {QStringLiteral(u"ค้นหาโดย"), QString()}, host);
    comboWidth(TDBCombo2, 14);
    Text2 = makeText("Text2", 0, host);
    fieldWidth(Text2, 17);
    SSCommand8 = new QPushButton(QStringLiteral(u"ค้นหา"), host);
    SSCommand11 = new QPushButton(QStringLiteral(u"ค้นหาต่อ"), host);
    SSCommand8->setObjectName(QStringLiteral("SSCommand8"));
    SSCommand11->setObjectName(QStringLiteral("SSCommand11"));
    row({label(QStringLiteral(u"ค้นหาโดย")), TDBCombo2, Text2, SSCommand8, SSCommand11});

    // Locking makes the members of mTextBoxes and mInputs read-only and disables those of the
    // other three lists. The first two differ on unlocking: mTextBoxes are enabled as well,
    // mInputs only become writable. A control must be created before this point, since the lists
    // copy the pointers.
    mTextBoxes = {Text1, Text3a, Text4, Text3, Text12, Text11, Text5, Text7, Text6};
    mInputs = {TDBNumber36, TDBNumber2, TDBNumber5, TDBDate2, TDBDate1, Text2};
    mCombos = {txtCmcode,  TDBCombo9,      TDBCombo7,        TDBCombo24, TDBCombo6,
               TDBCombo37, TDBComboGWUnit, TDBComboNetWUnit, txt3PL,     TDBCombo2};
    mOptions = {PMOption1, PMOption2, Option0, Option1, Option2, Option3};
    mChecks = {Check1};
}

// Shows arShortDet through a model that points at the array itself. Code that replaces or empties
// the array therefore has to call rebindGrid afterwards, or the view goes on showing the old rows.
void frmShort::buildGrid(QWidget* host)
{
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    TDBGrid1 = new QTableView(host);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    gridModel = new LineGridModel(&arShortDet, TDBGrid1);
    TDBGrid1->setModel(gridModel);
    // The model has to be set by now, because a header has no columns to size or hide before that.
    // Hidden columns still count in the numbering, so c is the same index in the model and on
    // screen.
    for (int c = 0; c < kGridColumnCount; ++c) {
        TDBGrid1->setColumnWidth(c, GridColumnWidth(c));
        TDBGrid1->setColumnHidden(c, GridColumnHidden(c));
    }
    // Runs after the design widths are set, so that they are the starting point for the widening.
    ui::WidenColumnsToHeadings(*TDBGrid1);
    // Keeps the lines usable in a low window: below this height the scroll area scrolls and the
    // grid does not shrink further.
    TDBGrid1->setMinimumHeight(mGridDesignHeight);
    v->addWidget(TDBGrid1, 1);
    wireLineGrid(host);
}

// One line of captions and totals. GetShortDet resets the totals to 0.00 and writes them again
// after reading the lines.
void frmShort::buildSums(QWidget* host)
{
    Image1 = new QLabel(host);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto* sums = new QHBoxLayout(host);
    sums->setContentsMargins(0, 0, 0, 0);
    sums->addWidget(Image1);
    // Makes a caption and its figure and returns only the figure. The caption can later be found
    // by its object name alone.
    auto sum = [&](const char* captionName, const QString& caption, const char* name) {
        auto* c = new QLabel(caption, host);
        c->setObjectName(QLatin1String(captionName));
        auto* l = new QLabel(QStringLiteral("0.00"), host);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(c);
        sums->addWidget(l);
        return l;
    };
    // In this order GetShortDet adds up the columns kQty, kDeclQty, kNumPack, kWeight and kFobVf
    // of the lines.
    lbl_SumInv = sum("Label13", QStringLiteral(u"รวมปริมาณตามInvoice"), "lbl_SumInv");
    lbl_SumQty = sum("Label15", QStringLiteral(u"รวมปริมาณตามใบขน"), "lbl_SumQty");
    lbl_Sumpack = sum("Label17", QStringLiteral(u"รวมจำนวนหีบห่อ"), "lbl_Sumpack");
    lbl_SumWeight = sum("Label19", QStringLiteral(u"รวมน้ำหนัก"), "lbl_SumWeight");
    lbl_SumFOB = sum("Label21", QStringLiteral(u"รวมFOB ต่างประเทศ"), "lbl_SumFOB");
    sums->addStretch(1);
}

// Creates the command buttons in the order they appear. It connects none of them; it only sets
// their look, names and first visibility.
void frmShort::buildButtons(QWidget* host)
{
    // Two rows: the commands on the record, then the other windows and closing.
    auto* rowsLayout = new QVBoxLayout(host);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(3);
    auto* records = new QHBoxLayout;
    auto* others = new QHBoxLayout;
    rowsLayout->addLayout(records);
    rowsLayout->addLayout(others);
    // A button without a caption shows a picture and names its command in its tooltip.
    auto button = [&](QHBoxLayout* h, QPushButton*& b, const char* name, const QString& caption,
                      QStyle::StandardPixmap icon, const QString& command) {
        // The parameter is a reference to the member pointer, so this line sets the member itself.
        b = new QPushButton(caption, host);
        b->setObjectName(QLatin1String(name));
        if (caption.isEmpty()) {
            b->setIcon(style()->standardIcon(icon));
            b->setToolTip(command);
        }
        h->addWidget(b);
    };
    // Passed where no standard picture applies. For a button with a caption the helper reads
    // neither the icon nor the command text.
    const QStyle::StandardPixmap none = QStyle::SP_CustomBase;
    // GetData later sets three of these by the record's status: SSCommand6 is enabled only where
    // deleting is allowed, SSCommand12 by the outbox rule, and SSCommand13 is shown only where the
    // status allows an edit. setLocked switches SSCommand2.
    button(records, SSCommand5, "SSCommand5", QString(), QStyle::SP_FileIcon, QStringLiteral(u"เพิ่มรายการใหม่ (New)"));
    button(records, SSCommand2, "SSCommand2", QString(), QStyle::SP_DialogSaveButton, QStringLiteral(u"บันทึก (Save)"));
    button(records, SSCommand6, "SSCommand6", QString(), QStyle::SP_TrashIcon, QStringLiteral(u"ลบรายการ (Delete)"));
    button(records, SSCommand7, "SSCommand7", QStringLiteral(u"Copy ไปรายการใหม่"), none, QString());
    button(records, SSCommand3, "SSCommand3", QString(), QStyle::SP_ArrowLeft,
           QStringLiteral(u"รายการก่อนหน้า (Previous)"));
    button(records, SSCommand4, "SSCommand4", QString(), QStyle::SP_ArrowRight, QStringLiteral(u"รายการถัดไป (Next)"));
    button(records, SSCommand12, "SSCommand12", QString(), QStyle::SP_ArrowUp, QStringLiteral(u"ส่งไป Outbox"));
    button(records, SSCommand13, "SSCommand13", QStringLiteral(u"ต้องการแก้ไขข้อมูล"), none, QString());
    button(records, SSCommand10, "SSCommand10", QString(), QStyle::SP_BrowserReload, QStringLiteral(u"เปลี่ยน Ref.No."));
    records->addStretch(1);
    button(others, Command1, "Command1", QString(), none, QStringLiteral(u"พิมพ์ (Print)"));
    // The empty caption made the helper set a tooltip and an icon from the placeholder; only that
    // icon is replaced here.
    Command1->setIcon(ui::PrinterIcon());  // the picture of the previews' print buttons
    button(others, Command2, "Command2", QStringLiteral(u"ข้อมูลใบขนขาออก"), none, QString());
    button(others, Command3, "Command3", QString(), QStyle::SP_ComputerIcon, QStringLiteral("Paperless Setup"));
    Command3->hide();  // opens the VAN choice window, which no user action reaches
    button(others, SSCommand9, "SSCommand9", QStringLiteral("XML"), none, QString());
    button(others, SSCommand14, "SSCommand14", QStringLiteral(u"รับข้อมูลจาก Excel file"), none, QString());
    // The stretch comes before the close button and pushes it to the right edge, away from the
    // others.
    others->addStretch(1);
    button(others, SSCommand1, "SSCommand1", QString(), QStyle::SP_DialogCloseButton, QStringLiteral(u"ปิด (Close)"));
    Image3->setToolTip(QStringLiteral(u"เลือกใบขนสินค้าขาออก"));
}
