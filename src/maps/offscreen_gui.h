#pragma once
#include <QGuiApplication>
#include <memory>

namespace velmora {

// Qt Gui draws text only inside a QGuiApplication. A program without a
// window (the batch tool) holds one of these while it draws maps: it starts
// an application on the offscreen platform unless one is running already,
// and keeps Qt's own notices (a missing runtime folder ...) off the error
// stream, which carries the program's messages only.
class offscreen_gui {
  public:
    offscreen_gui();
    ~offscreen_gui();
    offscreen_gui(const offscreen_gui&) = delete;
    offscreen_gui& operator=(const offscreen_gui&) = delete;

  private:
    int argc_ = 3;
    char name_[12] = "velmora-cli";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {name_, option_, platform_, nullptr};
    QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace velmora
