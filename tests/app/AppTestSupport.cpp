// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// One QApplication for the whole test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Options given to the offscreen platform (a screen configuration file) are kept.
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "app_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace

bool WriteTextFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

void AnswerModal(std::function<bool(QWidget*)> handler)
{
    // A timer of its own each time: a timer never fires again while its own handler runs, and a
    // handler may open the next modal dialog.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        timer->stop();
        if (handler(modal))
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start(10);
}
