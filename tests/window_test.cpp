#include "window_fixture.h"

#include "accessible_events.h"
#include "files.h"
#include "golden.h"
#include "picker.h"
#include "plugin_description.h"
#include "plugin_source_generator.h"
#include "qt_printers.h"
#include "round_spin_edit.h"
#include "source_lines.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <tuple>

namespace {

TEST_F(WindowTest, StartsWithTheDesignsTextsAndFocusInTheTitle)
{
    EXPECT_EQ(form.windowTitle(), u"[Counter-Strike 1.6]Korrindel");
    EXPECT_EQ(child<QGroupBox>("GroupBox1")->title(), u"Создание Випменю");
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"Не создавалось");
    EXPECT_EQ(child<QLabel>("Label5")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form.sourceBuffer(), QStringList{"Memo1"});
    EXPECT_EQ(child<QPushButton>("Button3")->text(), u"Создать");
    EXPECT_EQ(child<QPushButton>("Button4")->text(), u"Сохранить");
    EXPECT_FALSE(child<QPushButton>("Button4")->isEnabled());
    for (int n = 1; n <= kEntryCount; ++n) {
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("pn%1").arg(n))->text(), QStringLiteral("Пункт %1").arg(n));
        for (const char* picker : {"ComboBox", "or"}) {
            Picker* p = child<Picker>(QStringLiteral("%1%2").arg(picker).arg(n));
            EXPECT_EQ(p->currentText(), u"Выберите");
            EXPECT_EQ(p->currentIndex(), -1);
        }
        EXPECT_EQ(child<RoundSpinEdit>(QStringLiteral("SpinEdit%1").arg(n))->text(), u"0");
    }
    QLineEdit* title = child<QLineEdit>("Edit1");
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(title->selectedText(), u"Название випменю");
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(80, 80)));
}

TEST_F(WindowTest, CreateGeneratesFromTheFieldsAsTheyAreAtTheClick)
{
    typeInto("Edit1", "VIP \"меню\"");
    typeInto("pn2", "Деньги");
    typeInto("ComboBox2", "взять 1");  // completes to "Взять 16000$"
    typeInto("or3", "weapon_a");       // completes to "weapon_awp"
    typeInto("SpinEdit2", "3");
    typeInto("SpinEdit5", "");

    click("Button3");

    MenuDefinition expected;
    expected.title = QStringLiteral("VIP \"меню\"");
    expected.entries[1].label = QStringLiteral("Деньги");
    expected.entries[1].ability = Ability::Money;
    expected.entries[1].rounds = QStringLiteral("3");
    expected.entries[2].weapon = QStringLiteral("weapon_awp");
    expected.entries[4].rounds = QString();
    expectSameLines(generatePluginSource(expected), form.sourceBuffer());

    QLabel* status = child<QLabel>("Label5");
    EXPECT_EQ(status->text(), u"Создано");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(child<QPushButton>("Button4")->isEnabled());
}

TEST_F(WindowTest, UntouchedWindowCreatesThePlainPlugin)
{
    click("Button3");
    expectSameLines(generatePluginSource(MenuDefinition()), form.sourceBuffer());
}

// The status says "Создано" only while the buffer holds what the fields
// show: a change makes it "Изменено", in the red of "Не создавалось", until
// the next Create, or until the fields show the created menu again.
TEST_F(WindowTest, BufferChangesOnlyOnCreateAndTheStatusSaysWhenTheFieldsDiffer)
{
    QLabel* status = child<QLabel>("Label5");
    const auto expectStatus = [status](const char16_t* text, const QColor& colour) {
        EXPECT_EQ(status->text(), text);
        EXPECT_EQ(status->palette().color(QPalette::WindowText), colour);
        EXPECT_LE(status->sizeHint().width(), status->width());
    };
    typeInto("pn2", "До создания");
    expectStatus(u"Не создавалось", QColor(255, 0, 0));
    typeInto("pn2", "Пункт 2");

    click("Button3");
    const SourceBuffer first = form.sourceBuffer();
    expectStatus(u"Создано", QColor(0, 128, 0));

    typeInto("pn1", "Другое");
    expectStatus(u"Изменено", QColor(255, 0, 0));
    typeInto("ComboBox1", "N");
    EXPECT_EQ(form.sourceBuffer(), first);
    expectStatus(u"Изменено", QColor(255, 0, 0));
    // Back to the menu created, the buffer holds it again.
    typeInto("pn1", "Пункт 1");
    typeInto("ComboBox1", "Выберите");
    expectStatus(u"Создано", QColor(0, 128, 0));
    typeInto("pn1", "Другое");
    typeInto("ComboBox1", "N");

    click("Button3");
    MenuDefinition expected;
    expected.entries[0].label = QStringLiteral("Другое");
    expected.entries[0].ability = Ability::Noclip;
    expectSameLines(generatePluginSource(expected), form.sourceBuffer());
    expectStatus(u"Создано", QColor(0, 128, 0));
}

// The control a Tab lands on, by its design name (a field's inner edit
// counts as the field).
QString focusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            return w->objectName();
    return {};
}

QStringList tabOrderFromTitle(QWidget* title, int stops)
{
    title->setFocus(Qt::OtherFocusReason);
    QStringList visited{focusedControl()};
    for (int i = 1; i < stops; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedControl());
    }
    return visited;
}

QStringList designTabOrder(bool withSave)
{
    QStringList order{"Edit1"};
    for (const char* group : {"pn", "ComboBox", "SpinEdit", "or"})
        for (int n = 1; n <= kEntryCount; ++n)
            order.append(QStringLiteral("%1%2").arg(group).arg(n));
    order.append("Button3");
    if (withSave)
        order.append("Button4");
    // Below the group box, left to right: the settings, the preview's
    // button, then Open.
    order.append("SettingsButton");
    order.append("PreviewButton");
    order.append("Button5");
    // The compile rows below; Install waits for a plugin built, and the
    // compiler's lines for a compile.
    order.append("AmxxFolderButton");
    order.append("CompileButton");
    return order;
}

TEST_F(WindowTest, TabVisitsTitleRowsByColumnThenButtons)
{
    const QStringList beforeCreate = designTabOrder(false);
    EXPECT_EQ(tabOrderFromTitle(child<QWidget>("Edit1"), beforeCreate.size() + 1),
              beforeCreate + QStringList{"Edit1"});

    click("Button3");
    const QStringList afterCreate = designTabOrder(true);
    const QStringList visited = tabOrderFromTitle(child<QWidget>("Edit1"), afterCreate.size() + 1);
    EXPECT_EQ(visited, afterCreate + QStringList{"Edit1"});

    // Below the group box, Tab goes as the eye reads: left to right along a
    // row, then to the row below.
    const QStringList below = visited.mid(visited.indexOf("Button4") + 1, 5);
    ASSERT_EQ(below.size(), 5);
    for (qsizetype i = 1; i < below.size(); ++i) {
        const QRect before = onForm(child<QWidget>(below[i - 1]));
        const QRect next = onForm(child<QWidget>(below[i]));
        const bool alongTheRow = before.top() < next.center().y() && next.center().y() < before.bottom() &&
                                 before.right() < next.left();
        EXPECT_TRUE(alongTheRow || next.top() > before.bottom())
            << below[i - 1].toStdString() << " then " << below[i].toStdString();
    }
}

TEST_F(WindowTest, EveryControlInTheFocusOrderHasItsOwnAccessibleName)
{
    click("Button3");
    const QStringList order = designTabOrder(true);
    QStringList expected{"Название меню"};
    for (const char* what : {"Подпись", "Возможность", "Раунды", "Оружие"})
        for (int n = 1; n <= kEntryCount; ++n)
            expected.append(QStringLiteral("%1 пункта %2").arg(QString::fromUtf8(what)).arg(n));
    expected << "Создать" << "Сохранить" << "Настройки плагина" << "Просмотр меню в игре" << "Открыть"
             << "Папка AMX Mod X" << "Компилировать";

    child<QWidget>("Edit1")->setFocus(Qt::OtherFocusReason);
    QStringList names;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // What has the focus is what a screen reader reads out.
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << order[i].toStdString();
        names.append(focused->text(QAccessible::Name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

TEST_F(WindowTest, EnteringAFieldByTabSelectsItsWholeText)
{
    const QStringList fields = designTabOrder(false).mid(1, 4 * kEntryCount);
    for (const QString& name : fields) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents(); // once the focus change has been told
        ASSERT_EQ(focusedControl(), name);
        QLineEdit* edit = editOf(child<QWidget>(name));
        ASSERT_NE(edit, nullptr) << name.toStdString();
        EXPECT_EQ(edit->selectedText(), edit->text()) << name.toStdString();
        EXPECT_FALSE(edit->text().isEmpty()) << name.toStdString();
    }
}

// A screen reader reads what it is told in order: the entered field, by
// its name, then its text as selected, once.
TEST_F(WindowTest, EnteringAFieldByTabTellsTheFocusBeforeTheSelection)
{
    const std::pair<const char*, Qt::Key> entries[] = {
        {"pn1", Qt::Key_Tab}, {"Edit1", Qt::Key_Backtab}, {"pn1", Qt::Key_Tab}, {"pn9", Qt::Key_Backtab},
    };
    const std::map<std::string, const char*> before = {{"pn9", "ComboBox1"}};
    for (const auto& [name, key] : entries) {
        if (const auto it = before.find(name); it != before.end())
            child<QWidget>(it->second)->setFocus(Qt::OtherFocusReason);
        QLineEdit* field = child<QLineEdit>(name);
        AccessibleEvents events;
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field) << name;
        const int focus = events.indexOf(QAccessible::Focus, field);
        const int selection = events.indexOf(QAccessible::TextSelectionChanged, field);
        EXPECT_GE(focus, 0) << name;
        EXPECT_GT(selection, focus) << name;
        EXPECT_EQ(events.indexOf(QAccessible::TextSelectionChanged, field, selection + 1), -1) << name;
        EXPECT_EQ(field->selectedText(), field->text()) << name;
    }
}

// A picker is told with its text as its value; the selection of that text in
// its edit is not told again, though it is made.
TEST_F(WindowTest, EnteringAPickerByTabTellsItsTextOnce)
{
    struct Entry {
        const char* name;
        Qt::Key key;
        const char* from;
        QString typed;
    };
    const Entry entries[] = {
        {"ComboBox1", Qt::Key_Tab, "pn9", {}},
        {"ComboBox1", Qt::Key_Backtab, "ComboBox2", {}},
        {"or1", Qt::Key_Tab, "SpinEdit9", {}},
        // Typed and completed, then left and entered again.
        {"ComboBox2", Qt::Key_Tab, "ComboBox1", QStringLiteral("Бе")},
        // Typed and cut short: nothing selected when left.
        {"or2", Qt::Key_Backtab, "or3", QStringLiteral("свой текст")},
    };
    for (const Entry& entry : entries) {
        Picker* picker = child<Picker>(entry.name);
        QLineEdit* edit = picker->lineEdit();
        if (!entry.typed.isEmpty())
            typeInto(entry.name, entry.typed);
        child<QWidget>(entry.from)->setFocus(Qt::OtherFocusReason);
        AccessibleEvents events;
        QTest::keyClick(QApplication::focusWidget(), entry.key);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), picker) << entry.name;
        const int focus = events.indexOf(QAccessible::Focus, picker);
        ASSERT_GE(focus, 0) << entry.name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Value), edit->text())
            << entry.name;
        for (QAccessible::Event told : {QAccessible::TextSelectionChanged, QAccessible::TextCaretMoved,
                                        QAccessible::TextUpdated, QAccessible::ValueChanged})
            EXPECT_EQ(events.indexOf(told, edit), -1) << entry.name << ": event " << told << " from its edit";
        EXPECT_EQ(edit->selectedText(), edit->text()) << entry.name;
    }
}

// The field left clears its selection as Qt's fields do, and a screen reader
// hears nothing of it: it would speak the clearing ahead of the name of the
// field entered.
TEST_F(WindowTest, LeavingAFieldTellsNothingOfIt)
{
    struct Leaving {
        const char* name;
        const char* to;
        Qt::Key key;
        QString typed;
    };
    const Leaving rows[] = {
        {"Edit1", "pn1", Qt::Key_Tab, {}},
        {"pn1", "Edit1", Qt::Key_Backtab, {}},
        {"pn9", "ComboBox1", Qt::Key_Tab, {}},
        {"ComboBox9", "SpinEdit1", Qt::Key_Tab, {}},
        {"or1", "SpinEdit9", Qt::Key_Backtab, {}},
        // A completion selected, and a typed text selected by hand.
        {"ComboBox3", "ComboBox4", Qt::Key_Tab, QStringLiteral("Бе")},
        {"or4", "or5", Qt::Key_Tab, QStringLiteral("свой")},
    };
    for (const Leaving& row : rows) {
        QWidget* field = child<QWidget>(row.name);
        QLineEdit* edit = editOf(field);
        if (row.typed.isEmpty()) {
            field->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        } else {
            typeInto(row.name, row.typed);
            if (!edit->hasSelectedText())
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        }
        ASSERT_TRUE(edit->hasSelectedText()) << row.name;
        AccessibleEvents events;
        QTest::keyClick(QApplication::focusWidget(), row.key);
        QCoreApplication::processEvents();
        ASSERT_EQ(focusedControl(), row.to) << row.name;
        EXPECT_GE(events.indexOf(QAccessible::Focus, QApplication::focusWidget()), 0) << row.name;
        EXPECT_EQ(events.indexOf(QAccessible::TextSelectionChanged, edit), -1) << row.name;
        EXPECT_EQ(events.indexOf(QAccessible::TextCaretMoved, edit), -1) << row.name;
        EXPECT_FALSE(edit->hasSelectedText()) << row.name;
    }
}

// Every line edit of the window, with the texts it starts with and typed
// ones, is read whole: a screen reader joins its runs of attributes into the
// ranges it reads, and a range that stops short loses the last letters.
TEST_F(WindowTest, EveryLineEditIsReadByOneRangeOverItsWholeText)
{
    const auto expectReadWhole = [](QLineEdit* edit, const std::string& what) {
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(object, nullptr) << what;
        ASSERT_NE(object->textInterface(), nullptr) << what;
        const int length = int(edit->text().size());
        std::vector<std::pair<int, int>> whole;
        if (length > 0)
            whole.emplace_back(0, length);
        EXPECT_EQ(readingRanges(object->textInterface()), whole) << what << " " << edit->text().toStdString();
    };
    QList<QLineEdit*> edits = form.findChildren<QLineEdit*>();
    edits.removeIf([](QLineEdit* edit) { return edit->objectName() == u"qt_spinbox_lineedit"; });
    ASSERT_EQ(edits.size(), 1 + 3 * kEntryCount);
    for (QLineEdit* edit : edits)
        expectReadWhole(edit, (edit->objectName().isEmpty() ? edit->parentWidget() : edit)->objectName().toStdString());

    for (const QString& typed : {QString(), QStringLiteral("1"), QStringLiteral("Пункт 10"),
                                 QStringLiteral("Щит на 5 раундов, \\y^\"2\""), QString(3000, u'ж')}) {
        paste("pn1", typed);
        expectReadWhole(child<QLineEdit>("pn1"), "pn1");
    }
}

// Nothing may be cut, whatever font stands in for Tahoma: every text fits
// its control, no two controls overlap, all stay inside the group box and
// the window.
TEST_F(WindowTest, NoControlClipsItsTextOrOverlapsAnother)
{
    click("Button3"); // the status text changes
    EXPECT_GE(form.layoutScale(), 1.0);
    QGroupBox* group = child<QGroupBox>("GroupBox1");
    EXPECT_TRUE(form.rect().contains(group->geometry()));

    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect groupTitle = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    QList<QWidget*> controls;
    for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            controls.append(w);
    ASSERT_EQ(controls.size(), 1 + 5 + 4 * kEntryCount + 2);
    for (QWidget* w : controls) {
        const std::string name = w->objectName().toStdString();
        EXPECT_TRUE(group->rect().contains(w->geometry())) << name;
        EXPECT_FALSE(w->geometry().intersects(groupTitle)) << name;
        if (qobject_cast<QLabel*>(w) || qobject_cast<Picker*>(w) || qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << name;
        }
        EXPECT_LE(w->minimumSizeHint().height(), w->height()) << name;
        for (QWidget* other : controls) {
            if (other != w) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << name << " overlaps " << other->objectName().toStdString();
            }
        }
    }
}

// Every row's two pickers keep the design's 145 x 21 once shown, whatever
// their entries: a picker must not size itself to its contents.
TEST_F(WindowTest, PickersKeepTheDesignsSizeOnceShown)
{
    QTest::qWait(50); // past any resizing Qt schedules after the first show
    const QSize expected = child<QWidget>("ComboBox1")->size();
    EXPECT_EQ(expected, QSize(qRound(145 * form.layoutScale()), qRound(21 * form.layoutScale())));
    for (int n = 1; n <= kEntryCount; ++n)
        for (const char* picker : {"ComboBox", "or"}) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(picker)).arg(n);
            EXPECT_EQ(child<QWidget>(name)->size(), expected) << name.toStdString();
        }
}

TEST_F(WindowTest, WindowHasFixedSizeAndNoMaximiseButton)
{
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowSystemMenuHint);
}

class WindowSaveTest : public WindowTest {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(WindowSaveTest, SaveIsUnavailableBeforeTheFirstCreate)
{
    click("Button4");
    EXPECT_TRUE(saveDialog.offered.empty());
}

TEST_F(WindowSaveTest, CancelWritesNothingAndShowsNothing)
{
    click("Button3");
    saveDialog.answers.push_back(std::nullopt);
    click("Button4");
    EXPECT_EQ(saveDialog.offered.size(), 1u);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(errorBox.messages.empty());
}

TEST_F(WindowSaveTest, BareNameGetsTheExtensionAndIsOfferedAgainAsChosen)
{
    click("Button3");
    const SourceBuffer buffer = form.sourceBuffer();
    saveDialog.answers.push_back(SaveChoice{path("vip"), 1});
    saveDialog.answers.push_back(SaveChoice{path("vip"), 1});

    click("Button4");
    EXPECT_EQ(files(), QStringList{"vip.sma"});
    EXPECT_EQ(fileContents(path("vip.sma")), pluginFileBytes(buffer));

    QFile::resize(path("vip.sma"), 3);
    click("Button4");
    EXPECT_EQ(saveDialog.offered, (std::vector<QString>{QString(), path("vip")}));
    EXPECT_EQ(fileContents(path("vip.sma")), pluginFileBytes(buffer));
    EXPECT_EQ(form.sourceBuffer(), buffer);
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"Создано");
    EXPECT_TRUE(errorBox.messages.empty());
}

TEST_F(WindowSaveTest, NameEndingInSmaIsNotExtendedTwice)
{
    click("Button3");
    saveDialog.answers.push_back(SaveChoice{path("vip.SMA"), 1});
    click("Button4");
    EXPECT_EQ(files(), QStringList{"vip.SMA"});
}

TEST_F(WindowSaveTest, FailedSaveShowsTheErrorAndTheWindowCarriesOn)
{
    click("Button3");
    const SourceBuffer buffer = form.sourceBuffer();
    const QString missing = path("missing/vip");
    saveDialog.answers.push_back(SaveChoice{missing, 1});
    click("Button4");

    ASSERT_EQ(errorBox.messages.size(), 1u);
    EXPECT_TRUE(errorBox.messages[0].startsWith(
        QStringLiteral("Cannot create file \"%1.sma\". ").arg(QDir::toNativeSeparators(missing))))
        << errorBox.messages[0].toStdString();
    EXPECT_EQ(form.sourceBuffer(), buffer);

    // Still fully usable: the next save goes through.
    saveDialog.answers.push_back(SaveChoice{path("vip"), 1});
    click("Button4");
    EXPECT_EQ(saveDialog.offered.back(), missing);
    EXPECT_EQ(files(), QStringList{"vip.sma"});
    typeInto("pn1", "x");
    click("Button3");
    EXPECT_NE(form.sourceBuffer(), buffer);
}

// A megabyte in the title, every label and a round field, pasted as a user
// would: no field cuts it.
TEST_F(WindowSaveTest, MegabyteTextsCreateAndSaveAndTheWindowStaysUsable)
{
    const QString big(1 << 20, u'Ж');
    for (const QString& name : QStringList{"Edit1", "pn1", "pn2", "pn3", "pn4", "pn5", "pn6", "pn7", "pn8", "pn9", "SpinEdit1", "or1"}) {
        paste(name, big);
        ASSERT_EQ(editOf(child<QWidget>(name))->text().size(), big.size()) << name.toStdString();
    }

    click("Button3");
    // Texts add no line but where a line is broken to fit; the weapon is
    // none of the list's.
    const SourceBuffer joined = joinedLines(form.sourceBuffer());
    ASSERT_EQ(joined.size(), generatePluginSource(MenuDefinition()).size());
    // Compared whole: substring searches in a megabyte of one letter are
    // slow. The title is cut to what a line of 1.8.2 holds; the round count,
    // code, is not.
    const QString title = big.left(thisProgramsPlugin().mostTextBytes / 2);
    EXPECT_TRUE(menuTitleLine(joined) ==
                QStringLiteral("len = formatex(menu[len], charsmax(menu) - len,  \"") + title + QStringLiteral("^n^n\");"));
    EXPECT_TRUE(cooldownLine(joined, 1) == QStringLiteral("#define ITEM1\t\t") + big +
                                               QStringLiteral("\t//1 пункт будет доступен через ") + big +
                                               QStringLiteral(" раунд"));
    saveDialog.answers.push_back(SaveChoice{path("big"), 1});
    click("Button4");
    EXPECT_TRUE(errorBox.messages.empty());
    EXPECT_EQ(QFileInfo(path("big.sma")).size(), pluginFileBytes(form.sourceBuffer()).size());

    typeInto("pn1", "ok");
    EXPECT_EQ(child<QLineEdit>("pn1")->text(), u"ok");
    click("Button3");
    EXPECT_TRUE(menuEntryLine(form.sourceBuffer(), 1).contains(u"\\r1.\\wok^n"));
}

struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterKey& k, std::ostream* os) { *os << k.name; }

// The buttons drawn in one of Qt's own styles, pressed by one of the two
// Enter keys.
class WindowEnterTest : public WindowTest,
                        public testing::WithParamInterface<std::tuple<const char*, EnterKey>> {
protected:
    WindowEnterTest() : style(QStyleFactory::create(QString::fromLatin1(std::get<0>(GetParam()))))
    {
        EXPECT_NE(style, nullptr);
        for (const char* name : {"Button3", "Button4"})
            child<QWidget>(name)->setStyle(style.get());
    }
    ~WindowEnterTest() override
    {
        for (const char* name : {"Button3", "Button4"})
            child<QWidget>(name)->setStyle(nullptr);
    }

    void press() { QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers); }

    std::unique_ptr<QStyle> style;
    EnterKey key = std::get<1>(GetParam());
};

TEST_P(WindowEnterTest, EnterPressesTheFocusedButtonAndNothingElse)
{
    QLabel* status = child<QLabel>("Label5");
    for (const char* field : {"pn1", "SpinEdit1", "or9"}) {
        child<QWidget>(field)->setFocus(Qt::TabFocusReason);
        press();
        EXPECT_EQ(status->text(), u"Не создавалось") << field;
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "Button3");
    press();
    EXPECT_EQ(status->text(), u"Создано");
    expectSameLines(generatePluginSource(MenuDefinition()), form.sourceBuffer());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "Button4");
    saveDialog.answers.push_back(std::nullopt);
    press();
    EXPECT_EQ(saveDialog.offered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEnterTest,
    testing::Combine(testing::Values("Fusion", "Windows"),
                     testing::Values(EnterKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                     EnterKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier})),
    [](const auto& info) { return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name; });

// Undoing a completion takes the entry back with it, redoing brings it
// again, and Create takes the entry the picker is left on.
// A weapon is found by any part of its name; an ability, as the design
// completes it, by its beginning only.
TEST_F(WindowTest, WeaponPickersFindAnyPartAndAbilityPickersTheBeginning)
{
    for (int n = 1; n <= kEntryCount; ++n) {
        typeInto(QStringLiteral("or%1").arg(n), "ak47");
        EXPECT_EQ(child<Picker>(QStringLiteral("or%1").arg(n))->currentText(), QStringLiteral("weapon_ak47")) << n;
        typeInto(QStringLiteral("ComboBox%1").arg(n), "шаги");
        EXPECT_EQ(child<Picker>(QStringLiteral("ComboBox%1").arg(n))->currentText(), QStringLiteral("шаги")) << n;
        typeInto(QStringLiteral("ComboBox%1").arg(n), "бес");
        EXPECT_EQ(child<Picker>(QStringLiteral("ComboBox%1").arg(n))->currentText(), QStringLiteral("Бесшумные шаги"))
            << n;
    }
}

TEST_F(WindowTest, PickerUndoAndRedoReachWhatCreateTakes)
{
    typeInto("or2", "weapon_a");
    Picker* picker = child<Picker>("or2");
    ASSERT_EQ(picker->currentIndex(), 4);
    QTest::keyClick(picker, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picker->currentText(), u"Выберите");
    EXPECT_EQ(picker->currentIndex(), -1);
    QTest::keyClick(picker, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picker->currentText(), u"weapon_awp");
    EXPECT_EQ(picker->currentIndex(), 4);
    click("Button3");
    MenuDefinition expected;
    expected.entries[1].weapon = QStringLiteral("weapon_awp");
    expectSameLines(generatePluginSource(expected), form.sourceBuffer());
}

// Keys and, only where the focus is, the wheel step the round field, and
// Create takes what it shows.
TEST_F(WindowTest, RoundFieldStepsAndTheWheelOnlyWhereTheFocusIs)
{
    RoundSpinEdit* round = child<RoundSpinEdit>("SpinEdit1");
    round->setFocus(Qt::TabFocusReason);
    QTest::keyClick(round, Qt::Key_Up);
    EXPECT_EQ(round->text(), u"1");
    turnWheel(round, 2);
    EXPECT_EQ(round->text(), u"3");
    turnWheel(round, -2);
    EXPECT_EQ(round->text(), u"1");

    // Scrolling past other rows changes none of them, nor takes the focus.
    for (const char* name : {"SpinEdit2", "ComboBox2", "or2"})
        turnWheel(child<QWidget>(name), -1);
    EXPECT_EQ(QApplication::focusWidget(), round);
    EXPECT_EQ(child<RoundSpinEdit>("SpinEdit2")->text(), u"0");
    for (const char* name : {"ComboBox2", "or2"}) {
        EXPECT_EQ(child<Picker>(name)->currentIndex(), -1) << name;
        EXPECT_EQ(child<Picker>(name)->currentText(), u"Выберите") << name;
    }
    click("Button3");
    MenuDefinition expected;
    expected.entries[0].rounds = QStringLiteral("1");
    expectSameLines(generatePluginSource(expected), form.sourceBuffer());
}

} // namespace
