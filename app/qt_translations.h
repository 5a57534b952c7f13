#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

// Installs Qt's own translations (its dialogs' texts and standard buttons)
// for the languages of `locale`, from where Qt keeps them; they stay
// installed while the returned translator lives. Null, and nothing
// installed, when Qt has none for those languages. Needs the application
// object.
std::unique_ptr<QTranslator> installQtTranslations(const QLocale& locale = QLocale());
