#pragma once

#include "menu_definition.h"

#include <QWidget>

#include <array>

class Announcer;
class QLabel;
class QLineEdit;
class QTimer;

// A field a warning can concern: the control, and the edit that holds its
// text and may take its focus (the control itself where it is an edit).
struct WarnedField {
    QWidget* control = nullptr;
    QLineEdit* edit = nullptr;
};

// One entry's fields that a warning can concern.
struct WarnedEntry {
    WarnedField ability;
    WarnedField rounds;
    WarnedField weapon;
};

// The lines below the group box: Label6, how much of the menu the game will
// show ("Меню в игре: 502 из 511 байт", red past the client's limit), and
// Label7, the first thing that will not work in the game as the window shows
// it (menuWarnings), with "и ещё N" when there are more, hidden while there
// is none. The size comes first and the warning after it on the same line
// where both fit in the band's width; else the warning stands below the size,
// wrapped at the band's width onto as many as kWarningLines lines, which the
// band is made tall enough for (linesHeight). The lines are centred in the
// band's height. A field a warning concerns shows its text red and is described
// with the sentence until it is mended, and a screen reader is told each
// sentence as it appears or changes (the window's Announcer).
class StatusBand : public QWidget {
    Q_OBJECT

public:
    // `gap` stands between the size and the warning where they share a line.
    StatusBand(const std::array<WarnedEntry, kEntryCount>& fields, Announcer* announcer, int gap, QWidget* parent);
    ~StatusBand() override;

    // Counts and checks the menu as the fields show it, marks the fields
    // concerned and lays out the lines; the descriptions follow once the
    // fields have settled, as a picker passes through other texts while it
    // completes or selects.
    void showMenu(const MenuDefinition& definition);
    // Gives the fields their sentences now and tells a screen reader those
    // that are new.
    void describeFields();
    // The warnings line as shown; empty while it is hidden.
    QString warnings() const;
    // The lines the longest warning takes, wrapped below the size line at
    // the band's width: the longest sentences of menuWarnings, with "и ещё
    // 33", measure about 1.3 times the band's width, in Tahoma and in the
    // wider fonts that scale the whole layout alike.
    static constexpr int kWarningLines = 2;
    // The height the size line and a warning of kWarningLines lines under it
    // take.
    int linesHeight() const;

signals:
    // The fields' descriptions are those of the warnings shown.
    void described();

private:
    void showMenuBytes(const MenuDefinition& definition);
    void showWarnings(const MenuDefinition& definition);
    void placeLines();

    std::array<WarnedEntry, kEntryCount> fields_;
    Announcer* announcer_;
    int gap_;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QTimer* describeTimer_ = nullptr;
    // Per entry, what each field is described with; empty where nothing is
    // wrong.
    std::array<QString, kEntryCount> abilitySentences_, roundsSentences_, weaponSentences_;
};
