#include "ui/update_bridge.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QString>

#include <vector>

#include "control/commands.h"
#include "ui/link_label.h"
#include "ui/report_texts.h"
#include "ui/single_instance.h"
#include "update/build_identity.h"
#include "update/update.h"

namespace zellmar::ui {

namespace {

// The update's sentence in the window's language.
std::string windowText(std::string_view text) {
    return reportText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

// For a paint: the label it draws gets the sentence the update thread sets too.
class PaintedLabel final : public UpdateWindow {
  public:
    explicit PaintedLabel(LinkLabel& label) : label_(label) {}
    void setHintLink(std::string_view text, std::string_view link) override {
        label_.SetLink(windowText(text), link, true);
    }
    void postExitCommand() override {}

  private:
    LinkLabel& label_;
};

} // namespace

void UpdateBridge::handOver(const QStringList& arguments) {
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(arguments.size()));
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    runHandover(words, runningExecutablePath(), [] { return anotherInstanceRunning(); });
}

bool UpdateBridge::start(UpdateContext& context) {
    hintLabel_ = &context.hintLabel;
    postCommand_ = context.postCommand;
    state_.setLog(&context.log);
    return startUpdateSubsystem(state_, *this);
}

void UpdateBridge::showFundHint(LinkLabel& hintLabel) {
    PaintedLabel target(hintLabel);
    ShowFundHint(state_, target);
}

void UpdateBridge::forceCheck() {
    state_.requestUpdateCheck();
}

void UpdateBridge::setHintLink(std::string_view text, std::string_view link) {
    if (hintLabel_) hintLabel_->SetLink(windowText(text), link, true);
}

void UpdateBridge::postExitCommand() {
    if (postCommand_) postCommand_(ID_EXIT);
}

void UpdateBridge::openUrl(const std::string& url) {
    // As with the hint label's link: only a web page, whatever the configured
    // server address makes of it.
    const QString link = QString::fromStdString(url);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [link] { LinkLabel::openWebLink(link); },
        Qt::QueuedConnection);
}

} // namespace zellmar::ui
