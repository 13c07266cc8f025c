/*
 * Creates the editor form's widgets and arranges them in three stacked parts: header fields, line
 * grid with its totals, and a button row. buildControls calls the three builders, each of which
 * fills one host widget and stores its controls in members of the form, so it has to run before
 * code that touches a control. makeText and makeCombo give the text boxes and lists their shared
 * settings. Qt's parent ownership frees the widgets with the form.
 */
#include "shortdecl/frmShort.h"

#include "shortdecl/EditorInputs.h"
#include "shortdecl/LineGrid.h"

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
    // A maxLength of 0 leaves Qt's own limit in place, as for Text2; setMaxLength(0) would let
    // nothing be typed.
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

QComboBox* frmShort::makeCombo(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // The user may type a value that is not in the list. NoInsert keeps Enter from adding it as a
    // row, and without the completer Qt does not finish the text while it is being typed.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    auto* model = new QStandardItemModel(0, int(headers.size()), c);
    model->setHorizontalHeaderLabels(headers);
    c->setModel(model);
    // A table as the popup shows all columns under their headers, where the default list view
    // shows one column. The chosen row's text still comes from the first column, since modelColumn
    // stays 0.
    auto* view = new QTableView(c);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    c->setView(view);
    c->setCurrentIndex(-1);
    return c;
}

void frmShort::buildControls()
{
    auto* main = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    buildHeader(header);
    main->addWidget(header);
    auto* gridHost = new QWidget(this);
    buildGrid(gridHost);
    // Only the grid part has a stretch factor, so extra window height goes to it while the header
    // and buttons keep theirs.
    main->addWidget(gridHost, 1);
    auto* buttonHost = new QWidget(this);
    buildButtons(buttonHost);
    main->addWidget(buttonHost);
}

void frmShort::buildHeader(QWidget* host)
{
    // label() makes fixed captions that no member points to; named() makes empty labels with an
    // object name, returned so that a member can hold them.
    auto label = [host](const QString& text) { return new QLabel(text, host); };
    auto named = [host](const char* name) {
        auto* l = new QLabel(host);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Positions below are row and column, then optional row and column spans. Rows and columns
    // both run from 0 to 8; a control added to a taken cell would overlap it.
    auto* g = new QGridLayout(host);

    LABEL1 = named("LABEL1");
    Label4 = named("Label4");
    Frame1 = new QGroupBox(host);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Radio buttons exclude each other among siblings, so the parent matters: with Frame1 as
    // parent, picking one of these two leaves the options in Frame2 alone.
    PMOption1 = new QRadioButton(QStringLiteral("Paperless"), Frame1);
    PMOption1->setObjectName(QStringLiteral("PMOption1"));
    PMOption2 = new QRadioButton(QStringLiteral("Manual"), Frame1);
    PMOption2->setObjectName(QStringLiteral("PMOption2"));
    auto* f1 = new QHBoxLayout(Frame1);
    f1->addWidget(PMOption1);
    f1->addWidget(PMOption2);
    g->addWidget(label(QStringLiteral("Ref. no.")), 0, 0);
    g->addWidget(LABEL1, 0, 1);
    g->addWidget(Label4, 0, 2);
    g->addWidget(Frame1, 0, 3, 1, 2);

    Text1 = makeText("Text1", 14, host);
    Image3 = new QPushButton(host);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Image3->setFlat(true);
    txtCmcode = makeCombo("txtCmcode", {QStringLiteral(u"รหัสลูกค้า"), QStringLiteral(u"ชื่อลูกค้า")}, host);
    Label5 = named("Label5");
    g->addWidget(label(QStringLiteral(u"ใบขนสินค้าขาออกเลขที่")), 1, 0);
    auto* decRow = new QHBoxLayout;
    decRow->addWidget(Text1);
    decRow->addWidget(Image3);
    g->addLayout(decRow, 1, 1);
    g->addWidget(label(QStringLiteral(u"รหัสบริษัท")), 1, 2);
    g->addWidget(txtCmcode, 1, 3);
    g->addWidget(label(QStringLiteral(u"ชื่อบริษัท")), 1, 4);
    g->addWidget(Label5, 1, 5, 1, 3);

    Text3a = makeText("Text3a", 14, host);
    TDBCombo9 = makeCombo("TDBCombo9", {QStringLiteral(u"รหัส"), QStringLiteral(u"ประเภทการขนส่ง")}, host);
    Label9 = named("Label9");
    TDBCombo24 = makeCombo("TDBCombo24", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อด่าน")}, host);
    Label7 = named("Label7");
    g->addWidget(label(QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้า เลขที่")), 2, 0);
    g->addWidget(Text3a, 2, 1);
    g->addWidget(label(QStringLiteral(u"ประเภทการขนส่ง")), 2, 2);
    g->addWidget(TDBCombo9, 2, 3);
    g->addWidget(Label9, 2, 4);
    g->addWidget(label(QStringLiteral(u"บรรทุกท่า/ส่งออกที่")), 2, 5);
    g->addWidget(TDBCombo24, 2, 6);
    g->addWidget(Label7, 2, 7);

    TDBCombo7 = makeCombo("TDBCombo7", {QStringLiteral(u"ชื่อเรือ"), QStringLiteral(u"เลขทะเบียน")}, host);
    Text4 = makeText("Text4", 12, host);
    Text11 = makeText("Text11", 10, host);
    g->addWidget(label(QStringLiteral(u"ชื่อเรือ")), 3, 0);
    g->addWidget(TDBCombo7, 3, 1);
    g->addWidget(label(QStringLiteral(u"เที่ยวเรือ")), 3, 2);
    g->addWidget(Text4, 3, 3);
    g->addWidget(label(QStringLiteral("Flight no.")), 3, 4);
    g->addWidget(Text11, 3, 5);

    Text3 = makeText("Text3", 10, host);
    TDBCombo6 = makeCombo("TDBCombo6", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อจังหวัด")}, host);
    Label8 = named("Label8");
    Text12 = makeText("Text12", 30, host);
    Check1 = new QCheckBox(QStringLiteral(u" รถยนต์"), host);
    Check1->setObjectName(QStringLiteral("Check1"));
    g->addWidget(label(QStringLiteral(u"เลขทะเบียนรถยนต์")), 4, 0);
    g->addWidget(Text3, 4, 1);
    g->addWidget(label(QStringLiteral(u"รหัสจังหวัดของทะเบียนรถยนต์")), 4, 2);
    g->addWidget(TDBCombo6, 4, 3);
    g->addWidget(Label8, 4, 4);
    g->addWidget(label(QStringLiteral(u"ประเภทรถ")), 4, 5);
    g->addWidget(Text12, 4, 6);
    g->addWidget(Check1, 4, 7);

    Text5 = makeText("Text5", 17, host);
    Text7 = makeText("Text7", 4, host);
    Frame2 = new QGroupBox(host);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Option0 = new QRadioButton(QStringLiteral("None"), Frame2);
    Option1 = new QRadioButton(QStringLiteral("FCL"), Frame2);
    Option2 = new QRadioButton(QStringLiteral("LCL"), Frame2);
    Option3 = new QRadioButton(QStringLiteral("MTY"), Frame2);
    auto* f2 = new QHBoxLayout(Frame2);
    // The object names follow from the order of this list: Option0 gets digit 0 and Option3 gets
    // digit 3. Reordering the list would change both the names and the order on screen.
    int digit = 0;
    for (QRadioButton* o : {Option0, Option1, Option2, Option3}) {
        o->setObjectName(QStringLiteral("Option%1").arg(digit++));
        f2->addWidget(o);
    }
    g->addWidget(label(QStringLiteral("Container no.")), 5, 0);
    g->addWidget(Text5, 5, 1);
    g->addWidget(label(QStringLiteral("Code Container")), 5, 2);
    g->addWidget(Text7, 5, 3);
    g->addWidget(Frame2, 5, 4, 1, 4);

    TDBNumber36 = new NumberBox(0, host);
    TDBNumber36->setObjectName(QStringLiteral("TDBNumber36"));
    TDBCombo37 = makeCombo("TDBCombo37", {QStringLiteral(u"รหัสหน่วย"), QStringLiteral(u"ชื่อหน่วย")}, host);
    TDBNumber2 = new NumberBox(3, host);
    TDBNumber2->setObjectName(QStringLiteral("TDBNumber2"));
    TDBComboGWUnit = makeCombo("TDBComboGWUnit", {QStringLiteral(u"หน่วยน้ำหนัก")}, host);
    TDBNumber5 = new NumberBox(3, host);
    TDBNumber5->setObjectName(QStringLiteral("TDBNumber5"));
    TDBComboNetWUnit = makeCombo("TDBComboNetWUnit", {QStringLiteral(u"หน่วยน้ำหนัก")}, host);
    g->addWidget(label(QStringLiteral(u"จำนวนหีบห่อรวม")), 6, 0);
    g->addWidget(TDBNumber36, 6, 1);
    g->addWidget(TDBCombo37, 6, 2);
    g->addWidget(label(QStringLiteral("Gross Weight")), 6, 3);
    g->addWidget(TDBNumber2, 6, 4);
    g->addWidget(TDBComboGWUnit, 6, 5);
    g->addWidget(label(QStringLiteral("Net Weight")), 6, 6);
    g->addWidget(TDBNumber5, 6, 7);
    g->addWidget(TDBComboNetWUnit, 6, 8);

    txt3PL = makeCombo("txt3PL", {QStringLiteral(u"รหัส"), QStringLiteral(u"ชื่อ")}, host);
    // makeCombo installs a QStandardItemModel, which is why the cast succeeds; with another model
    // type it would yield nullptr.
    m3PLModel = qobject_cast<QStandardItemModel*>(txt3PL->model());
    Label50 = new QLabel(QStringLiteral("3PL Code"), host);
    Label50->setObjectName(QStringLiteral("Label50"));
    TDBDate2 = new DateBox(host);
    TDBDate2->setObjectName(QStringLiteral("TDBDate2"));
    Frame3 = new QGroupBox(host);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // Controls inside Frame3 are its children, so hiding or disabling the frame takes them with
    // it. Their captions are built directly, as label() would give them the host as parent.
    TDBDate1 = new DateBox(Frame3);
    TDBDate1->setObjectName(QStringLiteral("TDBDate1"));
    Text6 = makeText("Text6", 8, Frame3);
    auto* f3 = new QHBoxLayout(Frame3);
    f3->addWidget(new QLabel(QStringLiteral(u"วันที่ update"), Frame3));
    f3->addWidget(TDBDate1);
    f3->addWidget(new QLabel(QStringLiteral(u"เวลาที่ update"), Frame3));
    f3->addWidget(Text6);
    g->addWidget(Label50, 7, 0);
    g->addWidget(txt3PL, 7, 1);
    g->addWidget(TDBDate2, 7, 2);
    g->addWidget(Frame3, 7, 3, 1, 5);

    TDBCombo2 = makeCombo("TDBCombo2", {QStringLiteral(u"ค้นหาโดย"), QString()}, host);
    Text2 = makeText("Text2", 0, host);
    SSCommand8 = new QPushButton(QStringLiteral(u"ค้นหา"), host);
    SSCommand11 = new QPushButton(QStringLiteral(u"ค้นหาต่อ"), host);
    SSCommand8->setObjectName(QStringLiteral("SSCommand8"));
    SSCommand11->setObjectName(QStringLiteral("SSCommand11"));
    g->addWidget(label(QStringLiteral(u"ค้นหาโดย")), 8, 0);
    g->addWidget(TDBCombo2, 8, 1);
    g->addWidget(Text2, 8, 2, 1, 2);
    g->addWidget(SSCommand8, 8, 4);
    g->addWidget(SSCommand11, 8, 5);

    // The controls are gathered by kind here at the end because the lists copy the pointers, which
    // must be set by then. A new header control has to be created above and also entered in its
    // list, or code that goes through the lists will pass it by.
    mTextBoxes = {Text1, Text3a, Text4, Text3, Text12, Text11, Text5, Text7, Text6};
    // Text2 is a line edit but stands in this list, so a loop over mTextBoxes does not reach the
    // search text.
    mInputs = {TDBNumber36, TDBNumber2, TDBNumber5, TDBDate2, TDBDate1, Text2};
    mCombos = {txtCmcode, TDBCombo9, TDBCombo7, TDBCombo24, TDBCombo6, TDBCombo37, TDBComboGWUnit,
               TDBComboNetWUnit, txt3PL, TDBCombo2};
    mOptions = {PMOption1, PMOption2, Option0, Option1, Option2, Option3};
    mChecks = {Check1};
}

void frmShort::buildGrid(QWidget* host)
{
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    TDBGrid1 = new QTableView(host);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // The model works on arShortDet itself, without a copy: an edit in the grid changes the array
    // at once, and code that refills the array must call Rebind. The view is the model's parent
    // and so deletes it.
    gridModel = new LineGridModel(&arShortDet, TDBGrid1);
    TDBGrid1->setModel(gridModel);
    // The columns exist only once the model is set; before that, widths and hiding would have no
    // effect. Hidden columns keep their index, so grid column c remains array column c.
    for (int c = 0; c < kGridColumnCount; ++c) {
        TDBGrid1->setColumnWidth(c, GridColumnWidth(c));
        TDBGrid1->setColumnHidden(c, GridColumnHidden(c));
    }
    TDBGrid1->setMinimumHeight(mGridDesignHeight);
    v->addWidget(TDBGrid1, 1);
    wireLineGrid(host);

    Image1 = new QLabel(host);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto* sums = new QHBoxLayout;
    sums->addWidget(Image1);
    // Adds a caption and a value label but returns only the value label; the caption can be found
    // by its object name. A value shows 0.00 until a total is written to it.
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
    lbl_SumInv = sum("Label13", QStringLiteral(u"รวมปริมาณตามInvoice"), "lbl_SumInv");
    lbl_SumQty = sum("Label15", QStringLiteral(u"รวมปริมาณตามใบขน"), "lbl_SumQty");
    lbl_Sumpack = sum("Label17", QStringLiteral(u"รวมจำนวนหีบห่อ"), "lbl_Sumpack");
    lbl_SumWeight = sum("Label19", QStringLiteral(u"รวมน้ำหนัก"), "lbl_SumWeight");
    lbl_SumFOB = sum("Label21", QStringLiteral(u"รวมFOB ต่างประเทศ"), "lbl_SumFOB");
    v->addLayout(sums);
}

void frmShort::buildButtons(QWidget* host)
{
    auto* h = new QHBoxLayout(host);
    // The pointer is taken by reference so that the form's member itself is set. A button gets
    // either a caption or an icon: with a caption the icon argument is ignored, so SP_CustomBase
    // is a mere filler, as for SSCommand9 with the text XML.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        b = new QPushButton(caption, host);
        b->setObjectName(QLatin1String(name));
        if (caption.isEmpty())
            b->setIcon(style()->standardIcon(icon));
        h->addWidget(b);
    };
    // The order of these calls is the order on screen from left to right, and also the default Tab
    // order, which follows creation.
    button(SSCommand5, "SSCommand5", QString(), QStyle::SP_FileIcon);
    button(SSCommand2, "SSCommand2", QString(), QStyle::SP_DialogSaveButton);
    button(SSCommand6, "SSCommand6", QString(), QStyle::SP_TrashIcon);
    button(SSCommand7, "SSCommand7", QStringLiteral(u"Copy ไปรายการใหม่"), QStyle::SP_CustomBase);
    button(SSCommand3, "SSCommand3", QString(), QStyle::SP_ArrowLeft);
    button(SSCommand4, "SSCommand4", QString(), QStyle::SP_ArrowRight);
    button(SSCommand12, "SSCommand12", QString(), QStyle::SP_ArrowUp);
    button(SSCommand13, "SSCommand13", QStringLiteral(u"ต้องการแก้ไขข้อมูล"), QStyle::SP_CustomBase);
    button(SSCommand10, "SSCommand10", QString(), QStyle::SP_BrowserReload);
    button(Command1, "Command1", QString(), QStyle::SP_FileDialogDetailedView);
    button(Command2, "Command2", QStringLiteral(u"ข้อมูลใบขนขาออก"), QStyle::SP_CustomBase);
    button(Command3, "Command3", QString(), QStyle::SP_ComputerIcon);
    button(SSCommand9, "SSCommand9", QStringLiteral("XML"), QStyle::SP_CustomBase);
    button(SSCommand14, "SSCommand14", QStringLiteral(u"รับข้อมูลจาก Excel file"), QStyle::SP_CustomBase);
    // The stretch takes up the free width, which pushes SSCommand1 to the right edge, away from
    // the others.
    h->addStretch(1);
    button(SSCommand1, "SSCommand1", QString(), QStyle::SP_DialogCloseButton);
}

