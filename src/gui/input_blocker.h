#pragma once
#include <QObject>

namespace velmora {

// Keeps the user out of the program's windows while a command runs: clicks,
// keys, shortcuts and close requests are thrown away, except those meant for
// a modal dialog the command itself has put up. Commands run to their end
// inside one event handler, so nothing else may start meanwhile.
class input_blocker final : public QObject {
    Q_OBJECT
  public:
    explicit input_blocker(QObject* parent = nullptr);
    ~input_blocker() override;

    [[nodiscard]] bool active() const { return depth_ > 0; }

    // Marks one running command for its lifetime.
    class command_scope {
      public:
        explicit command_scope(input_blocker& blocker);
        ~command_scope();
        command_scope(const command_scope&) = delete;
        command_scope& operator=(const command_scope&) = delete;

      private:
        input_blocker& blocker_;
    };

  protected:
    bool eventFilter(QObject* target, QEvent* event) override;

  private:
    int depth_ = 0;
};

}  // namespace velmora
