// vipmenu-maker's own start-up, then one Create and one Save, the way a user
// starts working. Usage: vipmenu_probe <folder to save into>
#include "probe_report.h"

#include "dialogs.h"
#include "unit1.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

class SaveInto : public SaveDialog {
public:
    explicit SaveInto(QString folder) : folder_(std::move(folder)) {}
    std::optional<SaveChoice> choose(QWidget*, const QString&) override
    {
        return SaveChoice{QDir(folder_).filePath(QStringLiteral("vip")), 1};
    }

private:
    QString folder_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SaveInto saveDialog(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath());
    TForm1 form(TForm1Dialogs{saveDialog});
    ProbeReport report(&form, [&form] {
        form.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        form.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    });
    form.show();
    return application.exec();
}
