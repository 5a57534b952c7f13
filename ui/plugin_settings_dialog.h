#pragma once

#include "plugin_settings.h"

#include <QDialog>

class Announcer;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// "Настройки плагина": who may open the menu (the users.ini flag, each with
// its constant and a hint) and whether a chat word opens it too. OK stays
// disabled while the word is one the plugin could not register, and the
// reason stands below it.
class PluginSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit PluginSettingsDialog(const PluginSettings& settings, QWidget* parent = nullptr);

    // What the fields show; the chat command empty while its box is off.
    PluginSettings settings() const;

private:
    void showRefusal();

    QComboBox* flag_ = nullptr;
    QCheckBox* chat_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* refusal_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    // Tells a screen reader what changes without the focus moving: the flag
    // picked by the arrow keys, and a refusal as it appears or changes.
    Announcer* announcer_ = nullptr;
    QString refusalTold_;
};

// The item text of a flag in the dialog's list: "t — ADMIN_LEVEL_H, обычный
// флаг VIP".
QString accessFlagItemText(const AccessFlag& flag);
