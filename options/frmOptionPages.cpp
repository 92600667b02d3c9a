// The layout of the options dialog: the page buttons, the six pages and "OK".
#include "options/frmOption.h"

#include "base/widgets/ColorConversion.h"
#include "options/ColorButton.h"
#include "options/PageButton.h"
#include "panel/Q_Degit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Grey for the dialog's face and buttons, and for the background of the read-only plug-in comment
// box, so that box looks like part of the page and not like a field to type in.
constexpr OleColor Face = RGB(192, 192, 192);
constexpr OleColor DisabledText = RGB(128, 128, 128);
constexpr OleColor NoteBar = RGB(255, 255, 0);
constexpr int ColourButtonWidth = 60;
constexpr int ColourButtonHeight = 24;

// Returns the pointer it was given, with its concrete type kept, so a widget can be created, named
// and stored in its member in one expression. The object name repeats the member name, which lets
// the widget be found by name.
template <class T>
T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Object name for an element of a widget array: indexed("Option3", 7) gives "Option3(7)". The name
// is read as Latin-1, so it must be plain ASCII text.
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Word wrap is what keeps a long explanatory sentence from forcing the dialog as wide as its text.
QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The button has no parent and no action yet: the layout it is put in hands it to a parent widget,
// and connectChoosers gives it its chooser.
QPushButton* browseButton(const QString& name)
{
    auto* button = named(new QPushButton(QStringLiteral("...")), name);
    button->setFixedWidth(28);
    return button;
}

// A path box with its "..." button on one row.
QHBoxLayout* pathRow(QLineEdit* box, QPushButton* button)
{
    // The stretch of 1 gives spare width to the box, while the button keeps its own size. The row
    // has no owner until the caller adds it to another layout, and callers may still add widgets
    // to either end of it.
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

ColorButton* colourButton(const QString& name)
{
    auto* button = named(new ColorButton, name);
    button->setFixedSize(ColourButtonWidth, ColourButtonHeight);
    return button;
}

// A caption with its colour button below it.
QVBoxLayout* captioned(const QString& caption, QWidget* control)
{
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption));
    column->addWidget(control);
    return column;
}

// Puts the buttons in an exclusive group of their own, so checking one unchecks just the others
// passed in the same call, whichever parent widget they end up under. The group is owned by owner
// and lives as long as it does.
void makeExclusive(QObject* owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    for (QAbstractButton* button : buttons)
        group->addButton(button);
}

// Groups that are hidden by a rule keep their room, so the fixed-size dialog fits
// every state.
void keepRoomWhenHidden(QWidget* widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
    // effect.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The list comes back empty. At most twelve entries are visible when it drops down; a longer list
// scrolls.
QComboBox* dropDown(const QString& name, int width)
{
    auto* list = named(new QComboBox, name);
    list->setFixedWidth(width);
    list->setMaxVisibleItems(12);
    return list;
}

} // namespace

// Builds the whole widget tree and stores each widget in its member. It must run once only,
// because it installs the dialog's layout and overwrites the member pointers. It connects the page
// buttons, OK and cancel; the choosers are connected in connectChoosers, which needs the widgets
// made here.
void frmOption::buildWindow()
{
    setWindowTitle(QStringLiteral("オプション"));
    // The palette is changed on a copy and set on the dialog before the children exist; they
    // inherit it when they are placed in the dialog, except for the roles a widget sets for
    // itself.
    QPalette face = palette();
    face.setColor(QPalette::Window, toQColor(Face));
    face.setColor(QPalette::Button, toQColor(Face));
    // Disabled text stays readable on the grey face: dark grey, with a white etch for
    // the styles that draw one.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        face.setColor(QPalette::Disabled, role, toQColor(DisabledText));
    face.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
    setPalette(face);
    setAutoFillBackground(true);

    // Both caption tables, the contents array below, Option1 and Frame1 share one index, the page
    // number. A page that is moved or added has to change in all of them. The button captions
    // differ from the frame captions only in wording and wide spaces, so neither table can stand
    // in for the other.
    static const char* const buttonCaptions[] = {
        "運賃データと\u3000放送用データ", "パネルと整理券番号表示", "デジタル部品と情報用数字", "停名の設定",
        "サウンド", "\u3000\u3000整理券\u3000\u3000\u3000プレビュー"};
    static const char* const frameCaptions[] = {
        "運賃データと放送用データ", "パネルと整理券番号表示", "デジタル部品と情報用数字", "停名の設定",
        "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）", "整理券プレビュー"};

    auto* buttons = new QVBoxLayout;
    auto* pageGroup = new QButtonGroup(this);
    // From this line on pagesBuilt() answers true, although the pages themselves are still to be
    // made. Code called from the page builders therefore can't use it to tell whether the widget
    // members are set.
    m_pages = new QStackedWidget;
    // The builders run from left to right, and each returns a page without a parent. Until the
    // loop below puts it into its frame, nothing owns it.
    QWidget* const contents[] = {buildFolderPage(), buildPanelPage(), buildDigitPage(),
                                 buildStripPage(),  buildSoundPage(), buildPreviewPage()};
    // Frames are appended to the stack in page order, so page number and stack index are the same
    // here, which isn't so for the sound sub-pages.
    for (int i = 0; i < 6; ++i) {
        Option1[i] = named(new PageButton(QString::fromUtf8(buttonCaptions[i])), indexed("Option1", i));
        pageGroup->addButton(Option1[i], i);
        buttons->addWidget(Option1[i]);
        connect(Option1[i], &QPushButton::clicked, this, [this, i] { showPage(i); });

        Frame1[i] = named(new QGroupBox(QString::fromUtf8(frameCaptions[i])), indexed("Frame1", i));
        auto* frameLayout = new QVBoxLayout(Frame1[i]);
        frameLayout->addWidget(contents[i]);
        m_pages->addWidget(Frame1[i]);
    }
    buttons->addStretch(1);
    // Matches the stack, which shows the first widget added to it. setChecked does not emit
    // clicked, so showPage is not run at this point.
    Option1[0]->setChecked(true);

    Command4 = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("Command4"));
    Command4->setMinimumWidth(90);
    // Enter presses OK unless keyPressEvent or the focused widget takes the key first.
    Command4->setDefault(true);
    // The order matters: the paths are checked for a code-page form before a typed plug-in is
    // read, and SetProp runs only when both steps succeed. If either returns false the dialog
    // stays open and the board is not touched, though the edits are already in the record, since
    // the widgets write to it at once.
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (!typedPathsFit() || !loadTypedPlugin())
            return;
        SetProp();
        hide();
    });
    cmdCancel = named(new QPushButton(QStringLiteral("キャンセル")), QStringLiteral("cmdCancel"));
    cmdCancel->setMinimumWidth(90);
    // An auto-default button takes over the default role when it gets the focus. With that
    // switched off, Enter keeps meaning OK even after the user has tabbed to this button.
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOption::reject);

    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(Command4);
    closing->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    right->addLayout(closing);
    // Constructing the layout on the dialog makes it the dialog's own. Adding the nested layouts
    // then gives their widgets the dialog as parent, and with it their lifetime.
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(buttons);
    outer->addLayout(right, 1);
}

// The index ties together a path box, its chooser and its open button: chooseFolder(i) writes into
// Text2[i], while openFolder(i) reads the path from the record and not from the box. The box must
// therefore be bound to its setting for the open button to follow what was typed.
QWidget* frmOption::buildFolderPage()
{
    static const char* const labels[] = {"運賃データ(*.hy3)のあるフォルダー：",
                                         "放送用データ(*****Tp.csv)のあるフォルダー："};
    static const char* const openCaptions[] = {"上記運賃データの場所をエクスプローラで開く",
                                               "上記放送用データの場所をエクスプローラで開く"};
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 2; ++i) {
        Text2[i] = named(new QLineEdit, indexed("Text2", i));
        Command3[i] = browseButton(indexed("Command3", i));
        Command10[i] = named(new QPushButton(QString::fromUtf8(openCaptions[i])), indexed("Command10", i));
        layout->addWidget(new QLabel(QString::fromUtf8(labels[i])));
        layout->addLayout(pathRow(Text2[i], Command3[i]));
        layout->addWidget(Command10[i]);
        layout->addSpacing(12);
    }
    layout->addStretch(1);
    return page;
}

QWidget* frmOption::buildPanelPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    // The check box sits beside Frame3 and not inside it, so a rule that switches the frame off
    // leaves the box usable to switch it on again.
    Check1 = named(new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用")), QStringLiteral("Check1"));
    Frame3 = named(new QGroupBox, QStringLiteral("Frame3"));
    auto* frame3 = new QVBoxLayout(Frame3);
    frame3->addWidget(note(QStringLiteral(
        "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。")));
    frame3->addWidget(new QLabel(QStringLiteral("整理券番号のバックライトカラー(文字色)")));
    auto* colours = new QHBoxLayout;
    // Colour 0 belongs to backlight off, 1 to ON1 and 2 to ON2, the same order as the picture
    // frames in the group on the right.
    static const char* const states[] = {"OFF：", "ON1：", "ON2："};
    for (int i = 0; i < 3; ++i) {
        Command5[i] = colourButton(indexed("Command5", i));
        colours->addLayout(captioned(QString::fromUtf8(states[i]), Command5[i]));
    }
    colours->addStretch(1);
    frame3->addLayout(colours);
    frame3->addWidget(new QLabel(QStringLiteral("整理券番号表示設定")));
    // Left empty here; AddComboItem supplies the label styles.
    Combo2 = named(new QComboBox, QStringLiteral("Combo2"));
    frame3->addWidget(Combo2);
    Check2 = named(new QCheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す")), QStringLiteral("Check2"));
    frame3->addWidget(Check2);
    frame3->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(Check1);
    left->addWidget(Frame3, 1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(buildPanelPictureGroup(), 0, 1);

    auto* bar = note(QStringLiteral(
        "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）が切り取られます。"
        "逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"));
    // A label doesn't paint its own background by default. Setting the Window colour alone would
    // show nothing, so the fill is switched on as well.
    QPalette yellow = bar->palette();
    yellow.setColor(QPalette::Window, toQColor(NoteBar));
    bar->setPalette(yellow);
    bar->setAutoFillBackground(true);
    // Row 1, column 0, one row high and two columns wide: the note runs under both columns.
    grid->addWidget(bar, 1, 0, 1, 2);
    return page;
}

// "本体パネル": built-in pictures for every state, or one picture per state.
QWidget* frmOption::buildPanelPictureGroup()
{
    auto* group = new QGroupBox(QStringLiteral("本体パネル"));
    auto* layout = new QVBoxLayout(group);
    Option3[0] = named(new QRadioButton(QStringLiteral("内蔵しているパネルを自動で割り当てる")), QStringLiteral("Option3(0)"));
    Option3[1] = named(new QRadioButton(QStringLiteral("個別に設定する")), QStringLiteral("Option3(1)"));
    // This pair chooses between automatic and individual pictures. It has its own group, apart
    // from the pairs below, so picking a picture for one state leaves this choice alone.
    makeExclusive(this, {Option3[0], Option3[1]});
    layout->addWidget(Option3[0]);
    layout->addWidget(Option3[1]);

    static const char* const captions[] = {"バックライトOFF時の画像：", "ON1の画像：", "ON2の画像："};
    // Option3 indexes for each backlight state, off, ON1, ON2. The numbering follows no formula:
    // off uses 7 for built-in and 6 for the user's picture, ON1 uses 3 and 2, but ON2 uses 4 and
    // 5, the other way round. Code that reads these buttons has to use the same pairs.
    static const int builtIn[] = {7, 3, 4};
    static const int user[] = {6, 2, 5};
    for (int i = 0; i < 3; ++i) {
        Frame6[i] = named(new QGroupBox(QString::fromUtf8(captions[i])), indexed("Frame6", i));
        keepRoomWhenHidden(Frame6[i]);
        auto* frame = new QVBoxLayout(Frame6[i]);
        // References to the array slots, so the assignments below fill the Option3 members. With
        // plain pointer copies the members would stay null.
        QRadioButton*& inside = Option3[builtIn[i]];
        QRadioButton*& own = Option3[user[i]];
        inside = named(new QRadioButton(QStringLiteral("内蔵")), indexed("Option3", builtIn[i]));
        own = named(new QRadioButton(QStringLiteral("ユーザーパネル")), indexed("Option3", user[i]));
        makeExclusive(this, {inside, own});
        auto* choice = new QHBoxLayout;
        choice->addWidget(inside);
        choice->addWidget(own);
        choice->addStretch(1);
        frame->addLayout(choice);
        txtSelectPanel[i] = named(new QLineEdit, indexed("txtSelectPanel", i));
        Command6[i] = browseButton(indexed("Command6", i));
        frame->addLayout(pathRow(txtSelectPanel[i], Command6[i]));
        layout->addWidget(Frame6[i]);
    }
    layout->addStretch(1);
    return group;
}

QWidget* frmOption::buildDigitPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* coloursGroup = new QGroupBox(
        QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"));
    auto* colours = new QHBoxLayout(coloursGroup);
    static const char* const captions[] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
    for (int i = 0; i < 3; ++i) {
        Command8[i] = colourButton(indexed("Command8", i));
        colours->addLayout(captioned(QString::fromUtf8(captions[i]), Command8[i]));
    }
    colours->addStretch(1);
    // The preview holds a fixed sample number, so there are digits on which the three colours
    // beside it can be judged.
    Q_Degit1 = named(new Q_Degit, QStringLiteral("Q_Degit1"));
    Q_Degit1->setUserSet(false);
    Q_Degit1->setValue(Variant(QStringLiteral("123")));
    colours->addLayout(captioned(QStringLiteral("プレビュー"), Q_Degit1));
    layout->addWidget(coloursGroup);

    layout->addWidget(buildInformationDigitGroup());
    layout->addWidget(note(QStringLiteral(
        "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
        "また、これら情報用数字は運賃の表示よりも優先されます。")));
    layout->addStretch(1);
    return page;
}

// "情報用数字の設定": four check boxes, each with its cell list inside its caption.
QWidget* frmOption::buildInformationDigitGroup()
{
    static const char* const captions[] = {"停留所の順番（区間・個数）を、", "整理券番号を、", "系統番号を、", "データの"};
    const QString cellTail = QStringLiteral("番目のデジタル部品に表示する");
    auto* group = new QGroupBox(QStringLiteral("情報用数字の設定"));
    auto* layout = new QVBoxLayout(group);
    // All five lists are made before the rows, because the fourth row uses two of them: Combo4(4)
    // is placed there ahead of Combo4(3).
    for (int i = 0; i < 5; ++i)
        Combo4[i] = dropDown(indexed("Combo4", i), i == 4 ? 56 : 48);
    for (int i = 0; i < 4; ++i) {
        Check3[i] = named(new QCheckBox(QString::fromUtf8(captions[i])), indexed("Check3", i));
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(Check3[i]);
        // This row takes two numbers: Combo4(4) picks the column of the data, and Combo4(3) picks
        // the digit part that shows it. In the other rows Combo4(i) is the digit part alone.
        if (i == 3) {
            row->addWidget(Combo4[4]);
            row->addWidget(new QLabel(QStringLiteral("列目を、")));
        }
        row->addWidget(Combo4[i]);
        row->addWidget(new QLabel(cellTail));
        // Check3(4) has no row or digit part of its own. It modifies the first row's stop count,
        // making it start from 0, and so shares that row.
        if (i == 0) {
            Check3[4] = named(new QCheckBox(QStringLiteral("0から数える")), QStringLiteral("Check3(4)"));
            row->addSpacing(12);
            row->addWidget(Check3[4]);
        }
        row->addStretch(1);
        layout->addLayout(row);
    }
    return group;
}

QWidget* frmOption::buildStripPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* colours = new QHBoxLayout;
    Command9[0] = colourButton(QStringLiteral("Command9(0)"));
    Command9[1] = colourButton(QStringLiteral("Command9(1)"));
    colours->addLayout(captioned(QStringLiteral("背景色："), Command9[0]));
    colours->addLayout(captioned(QStringLiteral("文字色："), Command9[1]));
    colours->addStretch(1);
    layout->addLayout(colours);

    Combo3 = named(new QComboBox, QStringLiteral("Combo3"));
    // The entries are written out here in a fixed order. A setting bound through bindIndex is kept
    // as a position in its list, so reordering entries would change what a stored number means.
    Combo3->addItems({QStringLiteral("ゴシック体"), QStringLiteral("明朝体"), QStringLiteral("漢字はゴシック、それ以外は明朝"),
                      QStringLiteral("漢字は明朝、それ以外はゴシック"), QStringLiteral("英数字はゴシック、それ以外は明朝")});
    layout->addWidget(new QLabel(QStringLiteral("フォントオプション：")));
    layout->addWidget(Combo3);
    Check4 = named(new QCheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）")), QStringLiteral("Check4"));
    layout->addWidget(Check4);
    layout->addStretch(1);
    return page;
}

QWidget* frmOption::buildSoundPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    static const char* const captions[] = {"系統設定時のサウンド：", "リセット時のサウンド："};
    // Sounds 0 and 1 belong to the page itself and stay visible whichever sub-page is shown.
    for (int i = 0; i < 2; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(captions[i])));
        layout->addLayout(soundRow(i));
    }

    Option5[1] = named(new QPushButton(QStringLiteral("送り・戻し時のサウンド...")), QStringLiteral("Option5(1)"));
    Option5[0] = named(new QPushButton(QStringLiteral("放送前のサウンド...")), QStringLiteral("Option5(0)"));
    auto* subPageGroup = new QButtonGroup(this);
    auto* subPageButtons = new QHBoxLayout;
    m_soundPages = new QStackedWidget;
    // Sub-page 1 is added first, so it gets stack index 0 and sub-page 0 gets index 1. A sub-page
    // number must not be used as an index into m_soundPages; Frame2[page] identifies the right
    // widget.
    for (int i : {1, 0}) {
        // An ordinary push button isn't checkable. Without this neither the exclusive group nor
        // the setChecked below would have any effect.
        Option5[i]->setCheckable(true);
        subPageGroup->addButton(Option5[i]);
        subPageButtons->addWidget(Option5[i]);
        connect(Option5[i], &QPushButton::clicked, this, [this, i] { showSoundPage(i); });
        m_soundPages->addWidget(buildSoundSubPage(i));
    }
    subPageButtons->addStretch(1);
    // Sub-page 1 was added first and is the one the stack shows, so its button starts as the
    // pressed one.
    Option5[1]->setChecked(true);
    layout->addLayout(subPageButtons);
    layout->addWidget(m_soundPages, 1);
    layout->addWidget(note(QStringLiteral(
        "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください。")));
    return page;
}

// A sound path box with its "..." button; both carry the sound's index.
QHBoxLayout* frmOption::soundRow(int i)
{
    // Stores both widgets under i, which must be unique among the callers. Sounds 0 and 1 come
    // from the page, 3 to 6 and 7 to 10 from the two sub-pages. Index 2 is never passed, so its
    // two pointers stay null and loops over the arrays have to test for that, as connectChoosers
    // does.
    txtSelectSound[i] = named(new QLineEdit, indexed("txtSelectSound", i));
    cmdSelectSound[i] = browseButton(indexed("cmdSelectSound", i));
    return pathRow(txtSelectSound[i], cmdSelectSound[i]);
}

// Frame2(1): data forward and back; Frame2(0): before an announcement.
QWidget* frmOption::buildSoundSubPage(int page)
{
    // One builder serves both sub-pages, and this flag selects which members it fills and which
    // texts it shows. Calling it twice with the same page would replace the pointers of the first
    // call.
    const bool stepping = (page == 1);
    Frame2[page] = named(new QGroupBox(stepping ? QStringLiteral("送り・戻し時のサウンド")
                                                : QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。")),
                         indexed("Frame2", page));
    auto* layout = new QVBoxLayout(Frame2[page]);

    auto* how = new QGroupBox(QStringLiteral("再生方法"));
    auto* howLayout = new QVBoxLayout(how);
    // A reference, so that the buttons made below land in Option6 or Option7 themselves. Index 0
    // waits for the sound to end, index 1 goes on while it plays.
    std::array<QRadioButton*, 2>& waits = stepping ? Option6 : Option7;
    const char* const waitName = stepping ? "Option6" : "Option7";
    const QString start = stepping ? QStringLiteral("運賃切り替え") : QStringLiteral("放送開始");
    waits[0] = named(new QRadioButton(QStringLiteral("同期再生(サウンドが完全に再生された後で%1)").arg(start)), indexed(waitName, 0));
    waits[1] = named(new QRadioButton(QStringLiteral("非同期再生(サウンドを再生しながら%1)").arg(start)), indexed(waitName, 1));
    makeExclusive(this, {waits[0], waits[1]});
    howLayout->addWidget(waits[0]);
    howLayout->addWidget(waits[1]);
    layout->addWidget(how);

    // Option2 holds both sub-pages' pairs in one array: 0 and 1 for data stepping, 2 and 3 for
    // announcements. The even one means a single sound every time, the odd one a sound chosen by
    // the data.
    const int first = stepping ? 0 : 2;             // Option2 pair of this sub-page
    const int always = stepping ? 7 : 3;            // its single sound
    Option2[first] = named(new QRadioButton(QStringLiteral("常に右記のサウンドを鳴らす")), indexed("Option2", first));
    Option2[first + 1] = named(new QRadioButton(stepping ? QStringLiteral("運賃データの")
                                                         : QStringLiteral("放送用データのフラグが、")),
                               indexed("Option2", first + 1));
    makeExclusive(this, {Option2[first], Option2[first + 1]});
    auto* alwaysRow = soundRow(always);
    // Goes in front of the path box that soundRow has already placed, so the radio button, box and
    // "..." button read as one line. The box keeps its stretch.
    alwaysRow->insertWidget(0, Option2[first]);
    layout->addLayout(alwaysRow);

    auto* byData = new QHBoxLayout;
    byData->setSpacing(2);
    byData->addWidget(Option2[first + 1]);
    // Only the stepping sub-page has a column list. Combo1 is set when that sub-page is built and
    // is left untouched by the other.
    if (stepping) {
        Combo1 = dropDown(QStringLiteral("Combo1"), 56);
        byData->addWidget(Combo1);
        byData->addWidget(new QLabel(QStringLiteral("列目")));
        byData->addWidget(new QLabel(QStringLiteral("のデータが、")));
    }
    byData->addStretch(1);
    layout->addLayout(byData);

    // Sound index for the data value 1; the next two values follow it. Value 2 has v = 1, which
    // gives sound 9 when stepping and sound 5 before an announcement.
    const int firstByValue = stepping ? 8 : 4;
    auto* values = new QGridLayout;
    for (int v = 0; v < 3; ++v) {
        values->addWidget(new QLabel(QStringLiteral("「%1」の場合").arg(v + 1)), v, 0);
        values->addLayout(soundRow(firstByValue + v), v, 1);
    }
    layout->addLayout(values);
    layout->addStretch(1);
    return Frame2[page];
}

QWidget* frmOption::buildPreviewPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The check box is kept outside both groups below, since they can be hidden by a rule and the
    // box must stay reachable.
    chkUseSeiriPrev = named(new QCheckBox(QStringLiteral("整理券プレビュー機能を使用する")), QStringLiteral("chkUseSeiriPrev"));
    layout->addWidget(chkUseSeiriPrev);
    layout->addWidget(buildPluginGroup());
    layout->addWidget(buildDateGroup());
    layout->addStretch(1);
    return page;
}

// Frame10: the plug-in path, what it can print and its notes.
QWidget* frmOption::buildPluginGroup()
{
    Frame10 = named(new QGroupBox(QStringLiteral("整理券プラグイン設定")), QStringLiteral("Frame10"));
    keepRoomWhenHidden(Frame10);
    auto* layout = new QVBoxLayout(Frame10);
    layout->addWidget(note(QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）：")));
    txtSeiriPlgDir = named(new QLineEdit, QStringLiteral("txtSeiriPlgDir"));
    Command1 = browseButton(QStringLiteral("Command1"));
    // The cross is drawn as a plain character; no symbol face is needed.
    Command11 = named(new QPushButton(QStringLiteral("×")), QStringLiteral("Command11"));
    Command11->setFixedWidth(24);
    // The clear button is appended to the finished row, which puts it to the right of the "..."
    // button.
    auto* row = pathRow(txtSeiriPlgDir, Command1);
    row->addWidget(Command11);
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("上記プラグインのプロパティ：")));
    List1 = named(new QListWidget, QStringLiteral("List1"));
    // With a font height of 15 and a frame of 1 this is 150 + 2 + 4 = 156 pixels. It is worked out
    // once from the list's font at this moment, so a later font change would not resize it.
    List1->setFixedHeight(List1->fontMetrics().height() * 10 + 2 * List1->frameWidth() + 4);  // ten lines
    layout->addWidget(List1);
    layout->addWidget(new QLabel(QStringLiteral("上記プラグインの特記事項：")));
    txtPlginComment = named(new QPlainTextEdit, QStringLiteral("txtPlginComment"));
    // The text comes from the plug-in through SetPlgin, so the user can read and copy it but not
    // edit it.
    txtPlginComment->setReadOnly(true);
    txtPlginComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPlginComment->setFixedHeight(70);
    QPalette grey = txtPlginComment->palette();
    // A text edit paints the area behind its text with the Base role, so changing Window here
    // would leave it unchanged.
    grey.setColor(QPalette::Base, toQColor(Face));
    txtPlginComment->setPalette(grey);
    layout->addWidget(txtPlginComment);
    return Frame10;
}

// Frame7: how the ticket date is taken.
QWidget* frmOption::buildDateGroup()
{
    Frame7 = named(new QGroupBox(QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）")),
                   QStringLiteral("Frame7"));
    keepRoomWhenHidden(Frame7);
    auto* layout = new QVBoxLayout(Frame7);
    Option4[0] = named(new QRadioButton(QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）")),
                       QStringLiteral("Option4(0)"));
    Option4[1] = named(new QRadioButton(QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）")),
                       QStringLiteral("Option4(1)"));
    Option4[2] = named(new QRadioButton(QStringLiteral("右記の日付に固定")), QStringLiteral("Option4(2)"));
    // All three date choices form one group, though the third sits in a nested row with the label
    // and the date button.
    makeExclusive(this, {Option4[0], Option4[1], Option4[2]});
    layout->addWidget(Option4[0]);
    layout->addWidget(Option4[1]);
    auto* kept = note(QStringLiteral(
        "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません。"));
    // The left margin of 20 indents the explanation so it reads as belonging to the option above
    // it.
    kept->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(kept);

    // Until this line the label is null, which is why the constructor puts today's date in the
    // record and not here. The label is made empty and gets its text when the record is loaded
    // into the widgets; the minimum width keeps its box visible meanwhile.
    Label10 = named(new QLabel, QStringLiteral("Label10"));
    Label10->setFrameShape(QFrame::Box);
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setMinimumWidth(100);
    Command7 = named(new QPushButton(QStringLiteral("日付選択...")), QStringLiteral("Command7"));
    auto* fixed = new QHBoxLayout;
    fixed->addWidget(Option4[2]);
    fixed->addWidget(Label10);
    fixed->addWidget(Command7);
    fixed->addStretch(1);
    layout->addLayout(fixed);
    return Frame7;
}
