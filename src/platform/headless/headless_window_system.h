#pragma once
// The in-memory window system of the tests. It behaves like the real one and records
// what the operator would have seen: every message box with its text, title and form,
// every pause with its length, every modal window and popup menu, in one log in order.
// Time is virtual: pauses and AdvanceTime move it on and fire the windows' timers.
//
// A test answers what would wait for the operator before it happens: the next message
// box, modal window, menu choice or file dialog. An unanswered message box gets the
// answer that proceeds least (OK, No, Cancel); an unanswered timed box times out; an
// unanswered modal window is closed; an unanswered menu is dismissed.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_containers.h"
#include "platform/window_system.h"

namespace velkarn::platform::headless {

class HeadlessWindowSystem;

struct ShownMessage {
  std::string text;
  std::string title;  // as shown: "信息：" for a box without a title of its own
  MessageForm form = MessageForm::Plain;
  bool operator==(const ShownMessage&) const = default;
};

class HeadlessMenu final : public Menu {
 public:
  HeadlessMenu(HeadlessWindowSystem& system, std::string name, std::vector<MenuItem> items);
  const std::string& Name() const override { return name_; }
  void SetItemVisible(std::string_view item, bool visible) override;
  bool ItemVisible(std::string_view item) const override;
  void SetItemEnabled(std::string_view item, bool enabled) override;
  bool ItemEnabled(std::string_view item) const override;
  void PopUp() override;
  // The item texts as the menu shows them now: hidden items left out, disabled ones
  // marked "(灰)", submenus indented by two blanks.
  std::vector<std::string> ShownItems() const;

 private:
  struct ItemState {
    bool visible = true;
    bool enabled = true;
  };
  bool Exists(std::string_view item) const;
  void ListShown(const std::vector<MenuItem>& items, const std::string& indent,
                 std::vector<std::string>& shown) const;
  bool Reachable(const std::vector<MenuItem>& items, std::string_view item) const;

  HeadlessWindowSystem& system_;
  std::string name_;
  std::vector<MenuItem> items_;
  std::map<std::string, ItemState, std::less<>> states_;
};

// A window without a frame: the outer size and the area inside are the same, so a size
// means both, whether or not the window was made with WindowArgs::clientSize.
class HeadlessWindow final : public ContainerState<Window> {
 public:
  HeadlessWindow(HeadlessWindowSystem& system, const WindowArgs& args, HeadlessWindow* owner);
  ~HeadlessWindow() override;

  const std::string& Name() const override { return name_; }
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  void SetSize(int width, int height) override;
  Rect Bounds() const override { return bounds_; }
  void Show() override { shown_ = true; }
  bool IsOpen() const override { return open_; }
  void Close() override;
  void RequestClose() override;
  Menu& AddMenu(std::string_view name, const std::vector<MenuItem>& items) override;
  Menu* FindMenu(std::string_view name) override;
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int timerId) override;

  bool Shown() const { return shown_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  HeadlessWindow* Owner() const { return owner_; }

 private:
  HeadlessWindowSystem& system_;
  std::string name_;
  std::string caption_;
  Rect bounds_;
  HeadlessWindow* owner_;
  bool shown_ = false;
  bool open_ = true;
  bool enabled_ = true;
  std::vector<int> timers_;
  std::vector<std::unique_ptr<HeadlessMenu>> menus_;
};

class HeadlessWindowSystem final : public WindowSystem {
 public:
  HeadlessWindowSystem();

  std::unique_ptr<Window> MakeWindow(const WindowArgs& args, Window* owner) override;
  void RunModal(Window& window) override;
  // Runs work posted from other threads and returns: tests drive the events themselves.
  void RunEventLoop(Window& main) override;
  MessageAnswer ShowMessage(const MessageBoxArgs& args, Window* owner) override;
  std::optional<MessageAnswer> ShowTimedMessage(const MessageBoxArgs& args, Window* owner,
                                                int timeoutMs) override;
  std::optional<std::string> ChooseFileToOpen(const OpenFileArgs& args, Window* owner) override;
  std::optional<std::string> ChooseFolder(std::string_view title, bool includeFiles,
                                          Window* owner) override;
  void Pause(int milliseconds) override;
  std::uint64_t NowMs() const override { return now_; }
  void RunOnWindowThread(std::function<void()> work) override;
  void SetLook(Look look) override { look_ = look; }
  Look CurrentLook() const override { return look_; }

  // What the test answers before it happens.
  void AnswerNextMessage(MessageAnswer answer) { messageAnswers_.push_back(answer); }
  void AnswerNextTimedMessage(MessageAnswer answer) { timedAnswers_.push_back(answer); }
  void DriveNextModal(std::function<void(HeadlessWindow&)> driver) {
    modalDrivers_.push_back(std::move(driver));
  }
  void ChooseNextMenuItem(std::string item) { menuChoices_.push_back(std::move(item)); }
  // The path the next file or folder dialog gives; nullopt cancels it.
  void AnswerNextDialog(std::optional<std::string> path) { dialogAnswers_.push_back(std::move(path)); }

  // Called as each message box shows, for tests that look at the windows behind it.
  std::function<void(const ShownMessage&)> onMessage;

  // What was shown.
  const std::vector<ShownMessage>& Messages() const { return messages_; }
  const std::vector<int>& Pauses() const { return pauses_; }
  // One line per event in order: "message <title>|<text>", "pause <ms>",
  // "modal <caption>", "menu <name>: <item>", "dialog <title>", "timed <title>|<text>".
  const std::vector<std::string>& Log() const { return log_; }
  std::vector<HeadlessWindow*> OpenWindows() const;

  // Moves virtual time on, firing due timers, and runs work posted from other threads.
  void AdvanceTime(int milliseconds);
  void RunPostedWork();

 private:
  friend class HeadlessWindow;
  friend class HeadlessMenu;
  struct Timer {
    int interval;
    std::uint64_t due;
    std::function<void()> tick;
  };
  int AddTimer(int intervalMs, std::function<void()> tick);
  void RemoveTimer(int timerId);
  void Forget(HeadlessWindow& window);
  std::optional<std::string> NextMenuChoice();
  std::optional<std::string> NextDialogAnswer(std::string_view title);

  std::thread::id windowThread_;
  std::uint64_t now_ = 0;
  Look look_ = Look::Classic;
  std::vector<HeadlessWindow*> windows_;
  std::map<int, Timer> timers_;
  int nextTimerId_ = 1;
  std::deque<MessageAnswer> messageAnswers_;
  std::deque<MessageAnswer> timedAnswers_;
  std::deque<std::function<void(HeadlessWindow&)>> modalDrivers_;
  std::deque<std::string> menuChoices_;
  std::deque<std::optional<std::string>> dialogAnswers_;
  std::vector<ShownMessage> messages_;
  std::vector<int> pauses_;
  std::vector<std::string> log_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace velkarn::platform::headless
