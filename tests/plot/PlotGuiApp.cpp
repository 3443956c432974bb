// The drawing tests paint text, which needs a QGuiApplication; one is made on the offscreen
// platform unless the suite already has one.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {
class PlotGuiApp : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[12] = "tests_plot";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kPlotGuiApp =
    ::testing::AddGlobalTestEnvironment(new PlotGuiApp);
} // namespace
