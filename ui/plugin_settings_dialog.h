#pragma once

#include "menu_definition.h"
#include "plugin_settings.h"

#include <QDialog>

#include <array>

class Announcer;
class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// "Настройки плагина", in two tabs. "Доступ": who may open the menu (the
// users.ini flag, each with its constant and a hint), whether a chat word
// opens it too, the hours in which it is everyone's, and whether entries
// without a label are left out. "Пункты": each entry's label beside its
// rules, from which round of the map it opens and how many times a map a
// player may take it, and the amounts its ability gives ("Количество": the
// money, the health and armour, or the gravity and speed; a dash for an
// ability without an amount). Amounts of other kinds than the entry's
// ability gives are kept as they were given. OK stays disabled while the chat word is one the
// plugin could not register, or the free hours begin when they end, and the
// reason stands below it. "Бонусы": what a holder of the flag gets beyond
// the menu: armour, HP, grenades and money at each spawn, each from a round
// of the map; money and HP for a kill, and for a headshot in its place; the
// VIP mark on the scoreboard.
class PluginSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `labels` name the entries' rows; `abilities` choose the amounts each
    // row shows.
    explicit PluginSettingsDialog(const PluginSettings& settings, const EntryLabels& labels = {},
                                  const EntryAbilities& abilities = noEntryAbilities(), QWidget* parent = nullptr);

    // What the fields show; the chat command empty while its box is off, the
    // free hours 0 to 0 while theirs is.
    PluginSettings settings() const;

private:
    QWidget* createAccessTab(const PluginSettings& settings);
    QWidget* createBonusesTab(const PluginSettings& settings);
    QWidget* createEntriesTab(const PluginSettings& settings, const EntryLabels& labels,
                              const EntryAbilities& abilities);
    QWidget* createAmounts(QWidget* page, int entry, Ability ability, const EntrySettings& amounts,
                           const QString& label);
    void showRefusals();

    QTabWidget* tabs_ = nullptr;
    QComboBox* flag_ = nullptr;
    QCheckBox* chat_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* refusal_ = nullptr;
    QCheckBox* freeHours_ = nullptr;
    QSpinBox* freeFrom_ = nullptr;
    QSpinBox* freeTo_ = nullptr;
    QLabel* hoursRefusal_ = nullptr;
    QCheckBox* leaveOut_ = nullptr;
    std::array<QSpinBox*, kEntryCount> fromRound_{};
    std::array<QSpinBox*, kEntryCount> usesPerMap_{};
    // A spawn bonus's row: on or off, its amount (none for the grenades),
    // and the round it gives from.
    struct SpawnRow {
        QCheckBox* on = nullptr;
        QSpinBox* amount = nullptr;
        QSpinBox* fromRound = nullptr;
    };
    SpawnRow spawnArmor_, spawnHealth_, spawnGrenades_, spawnMoney_;
    QCheckBox* helmet_ = nullptr;
    QCheckBox* killMoneyOn_ = nullptr;
    QSpinBox* killMoney_ = nullptr;
    QSpinBox* headshotMoney_ = nullptr;
    QCheckBox* killHealthOn_ = nullptr;
    QSpinBox* killHealth_ = nullptr;
    QSpinBox* headshotHealth_ = nullptr;
    QSpinBox* healthCap_ = nullptr;
    QCheckBox* scoreboardTag_ = nullptr;
    // Each entry's amount fields by kind, null where its ability gives none
    // of that kind; the amounts given, for the kinds no field shows.
    std::array<std::array<QAbstractSpinBox*, kAmountCount>, kEntryCount> amounts_{};
    std::array<EntrySettings, kEntryCount> givenAmounts_{};
    QDialogButtonBox* buttons_ = nullptr;
    // Tells a screen reader what changes without the focus moving: the flag
    // picked by the arrow keys, and a refusal as it appears or changes.
    Announcer* announcer_ = nullptr;
    QString refusalTold_, hoursRefusalTold_;
};

// The item text of a flag in the dialog's list: "t — ADMIN_LEVEL_H, обычный
// флаг VIP".
QString accessFlagItemText(const AccessFlag& flag);

// Entry n's row heading in the "Пункты" tab: "3. AWP", its label cut to a
// few words with "…", or "3. (без названия)".
QString entryRowText(int n, const QString& label);
