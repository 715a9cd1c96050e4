/*
 * Menus, windows and the window system of the headless platform are implemented here. Windows
 * register with the system when built and leave when destroyed. Their timers live in the system's
 * timer map, and each window also keeps its own timer ids so that closing or destroying it removes
 * them. Popups, message boxes, modal windows and dialogs each take the next answer the test
 * queued, log a line, and fall back to a fixed default when nothing is queued. Virtual time moves
 * only in AdvanceTime, which Pause and unanswered timed boxes call.
 */
#include "platform/headless/headless_window_system.h"

#include <algorithm>

namespace velkarn::platform::headless {
namespace {

// This mark is appended directly after a disabled item's text in ShownItems, with no blank between
// them.
constexpr std::string_view kGreyMark = "(灰)";

// This is the answer for an unanswered box: YesNo and ErrorYesNo give No, OkCancel gives Cancel,
// and every other form gives Ok.
MessageAnswer LeastProceedingAnswer(MessageForm form) {
  switch (form) {
    case MessageForm::YesNo:
    case MessageForm::ErrorYesNo: return MessageAnswer::No;
    case MessageForm::OkCancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
  }
}

}  // namespace

// ---- menus

HeadlessMenu::HeadlessMenu(HeadlessWindowSystem& system, std::string name,
                           std::vector<MenuItem> items)
    : system_(system), name_(std::move(name)), items_(std::move(items)) {}

// The search is depth-first over the whole tree, using an explicit stack of item lists. It matches
// on text alone, so submenu titles and separators count as items.
bool HeadlessMenu::Exists(std::string_view item) const {
  std::vector<const std::vector<MenuItem>*> pending{&items_};
  while (!pending.empty()) {
    const auto* items = pending.back();
    pending.pop_back();
    for (const MenuItem& entry : *items) {
      if (entry.text == item) return true;
      pending.push_back(&entry.items);
    }
  }
  return false;
}

void HeadlessMenu::SetItemVisible(std::string_view item, bool visible) {
  // Unknown texts are ignored. States are keyed by text, so every item with the same text shares
  // one pair of flags.
  if (Exists(item)) states_[std::string(item)].visible = visible;
}

bool HeadlessMenu::ItemVisible(std::string_view item) const {
  const auto found = states_.find(item);
  // With no stored state an item counts as visible, and an item that does not exist reports false.
  return Exists(item) && (found == states_.end() || found->second.visible);
}

void HeadlessMenu::SetItemEnabled(std::string_view item, bool enabled) {
  if (Exists(item)) states_[std::string(item)].enabled = enabled;
}

bool HeadlessMenu::ItemEnabled(std::string_view item) const {
  const auto found = states_.find(item);
  return Exists(item) && (found == states_.end() || found->second.enabled);
}

// A hidden item drops its whole subtree, while a disabled item still lists its children. Example:
// File holding Open and a disabled Save gives "File", "  Open", then "  Save" followed by
// kGreyMark.
void HeadlessMenu::ListShown(const std::vector<MenuItem>& items, const std::string& indent,
                             std::vector<std::string>& shown) const {
  for (const MenuItem& item : items) {
    if (!ItemVisible(item.text)) continue;
    shown.push_back(indent + item.text + (ItemEnabled(item.text) ? "" : std::string(kGreyMark)));
    ListShown(item.items, indent + "  ", shown);
  }
}

std::vector<std::string> HeadlessMenu::ShownItems() const {
  std::vector<std::string> shown;
  ListShown(items_, "", shown);
  return shown;
}

// Whether the operator can choose `item`: it and every submenu above it are shown and
// enabled, and it is a command rather than a submenu or separator.
bool HeadlessMenu::Reachable(const std::vector<MenuItem>& items, std::string_view item) const {
  // A hidden or disabled entry is skipped together with everything below it, so a disabled submenu
  // blocks all of its commands.
  for (const MenuItem& entry : items) {
    if (!ItemVisible(entry.text) || !ItemEnabled(entry.text)) continue;
    // Only a leaf whose text is not the separator "-" can be chosen.
    if (entry.text == item && entry.items.empty() && entry.text != "-") return true;
    if (Reachable(entry.items, item)) return true;
  }
  return false;
}

// Each popup uses up one queued choice. onChoose runs only for a reachable choice, and only after
// its log line.
void HeadlessMenu::PopUp() {
  const std::optional<std::string> choice = system_.NextMenuChoice();
  if (!choice) {
    system_.log_.push_back("menu " + name_ + ": (dismissed)");
    return;
  }
  if (!Reachable(items_, *choice)) {
    system_.log_.push_back("menu " + name_ + ": " + *choice + " (not available)");
    return;
  }
  system_.log_.push_back("menu " + name_ + ": " + *choice);
  if (onChoose) onChoose(*choice);
}

// ---- windows

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const WindowArgs& args,
                               HeadlessWindow* owner)
    : system_(system),
      name_(args.name),
      caption_(args.caption),
      bounds_{0, 0, args.width, args.height},
      owner_(owner) {
  // This registration lets OpenWindows and the closing of owned windows find this window, and
  // Forget undoes it.
  system_.windows_.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  for (int timer : timers_) system_.RemoveTimer(timer);
  system_.Forget(*this);
}

void HeadlessWindow::SetSize(int width, int height) {
  // Only the size changes and the position is kept.
  bounds_.width = width;
  bounds_.height = height;
}

void HeadlessWindow::Close() {
  // Closing twice does nothing, which also stops the recursion through owned windows.
  if (!open_) return;
  // Owned windows close with their owner.
  for (HeadlessWindow* other : system_.OpenWindows()) {
    // OpenWindows returns a fresh list, so windows closing during this loop don't disturb it.
    // Owned windows close before this one is marked closed.
    if (other->owner_ == this) other->Close();
  }
  open_ = false;
  shown_ = false;
  for (int timer : timers_) system_.RemoveTimer(timer);
  timers_.clear();
  // onClosed runs last, so a handler sees IsOpen() as false and finds the window's timers already
  // gone.
  if (onClosed) onClosed();
}

void HeadlessWindow::RequestClose() {
  // RunModal disables the owner, so the owner ignores close requests while its modal window runs.
  // onCloseRequest can veto the close by returning false.
  if (!open_ || !enabled_) return;
  if (!onCloseRequest || onCloseRequest()) Close();
}

Menu& HeadlessWindow::AddMenu(std::string_view name, const std::vector<MenuItem>& items) {
  // The unique_ptr keeps the returned reference valid while menus_ grows.
  menus_.push_back(std::make_unique<HeadlessMenu>(system_, std::string(name), items));
  return *menus_.back();
}

Menu* HeadlessWindow::FindMenu(std::string_view name) {
  for (const auto& menu : menus_) {
    if (menu->Name() == name) return menu.get();
  }
  return nullptr;
}

int HeadlessWindow::StartTimer(int intervalMs, std::function<void()> tick) {
  const int id = system_.AddTimer(intervalMs, std::move(tick));
  timers_.push_back(id);
  return id;
}

void HeadlessWindow::StopTimer(int timerId) {
  // An unknown id is harmless, because both removals do nothing when it is absent.
  system_.RemoveTimer(timerId);
  std::erase(timers_, timerId);
}

// ---- the window system

HeadlessWindowSystem::HeadlessWindowSystem() : windowThread_(std::this_thread::get_id()) {}

std::unique_ptr<Window> HeadlessWindowSystem::MakeWindow(const WindowArgs& args, Window* owner) {
  // An owner that is null or not a HeadlessWindow becomes nullptr, so the new window is neither
  // closed with an owner nor disabled by one.
  return std::make_unique<HeadlessWindow>(*this, args, dynamic_cast<HeadlessWindow*>(owner));
}

void HeadlessWindowSystem::RunModal(Window& window) {
  auto& modal = dynamic_cast<HeadlessWindow&>(window);
  log_.push_back("modal " + modal.Caption());
  modal.Show();
  HeadlessWindow* owner = modal.Owner();
  if (owner) owner->SetEnabled(false);
  // Only the first queued driver is used. Without one, the window closes at once.
  if (!modalDrivers_.empty()) {
    auto driver = std::move(modalDrivers_.front());
    modalDrivers_.pop_front();
    driver(modal);
  }
  // The window is closed whether or not the driver closed it, and a second Close does nothing.
  modal.Close();
  if (owner) owner->SetEnabled(true);
}

void HeadlessWindowSystem::RunEventLoop(Window&) { RunPostedWork(); }

MessageAnswer HeadlessWindowSystem::ShowMessage(const MessageBoxArgs& args, Window*) {
  ShownMessage shown{args.text, args.title.empty() ? std::string(kDefaultMessageTitle) : args.title,
                     args.form};
  log_.push_back("message " + shown.title + "|" + shown.text);
  messages_.push_back(std::move(shown));
  // onMessage runs before the answer is taken. The reference into messages_ it receives stays
  // valid only until the next message is recorded.
  if (onMessage) onMessage(messages_.back());
  // Example: an OkCancel box with nothing queued returns Cancel.
  if (messageAnswers_.empty()) return LeastProceedingAnswer(args.form);
  const MessageAnswer answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

std::optional<MessageAnswer> HeadlessWindowSystem::ShowTimedMessage(const MessageBoxArgs& args, Window*,
                                                                    int timeoutMs) {
  const std::string title = args.title.empty() ? std::string(kDefaultMessageTitle) : args.title;
  // Timed boxes are only logged, never added to messages_, and they use their own answer queue.
  log_.push_back("timed " + title + "|" + args.text);
  if (!timedAnswers_.empty()) {
    const MessageAnswer answer = timedAnswers_.front();
    timedAnswers_.pop_front();
    return answer;
  }
  // When unanswered, the whole timeout passes in virtual time, firing any timers due within it.
  AdvanceTime(timeoutMs);
  return std::nullopt;
}

std::optional<std::string> HeadlessWindowSystem::NextDialogAnswer(std::string_view title) {
  log_.push_back("dialog " + std::string(title));
  // An empty queue and a queued nullopt both mean the dialog was cancelled.
  if (dialogAnswers_.empty()) return std::nullopt;
  auto answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  return answer;
}

std::optional<std::string> HeadlessWindowSystem::ChooseFileToOpen(const OpenFileArgs& args,
                                                                  Window*) {
  return NextDialogAnswer(args.title);
}

std::optional<std::string> HeadlessWindowSystem::ChooseFolder(std::string_view title, bool,
                                                              Window*) {
  return NextDialogAnswer(title);
}

std::optional<std::string> HeadlessWindowSystem::NextMenuChoice() {
  if (menuChoices_.empty()) return std::nullopt;
  std::string choice = std::move(menuChoices_.front());
  menuChoices_.pop_front();
  return choice;
}

void HeadlessWindowSystem::Pause(int milliseconds) {
  pauses_.push_back(milliseconds);
  log_.push_back("pause " + std::to_string(milliseconds));
  // The pause is logged before time moves, so its line comes before anything the timers log during
  // it.
  AdvanceTime(milliseconds);
}

void HeadlessWindowSystem::RunOnWindowThread(std::function<void()> work) {
  // On the window thread the work runs inside this call. From other threads it waits in posted_
  // until the next RunPostedWork.
  if (std::this_thread::get_id() == windowThread_) {
    work();
    return;
  }
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void HeadlessWindowSystem::RunPostedWork() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // The queue is swapped out under the lock and run after the lock is released, so work can post
    // more work without deadlocking.
    work.swap(posted_);
  }
  for (auto& item : work) item();
}

void HeadlessWindowSystem::AdvanceTime(int milliseconds) {
  // A negative amount counts as zero.
  const std::uint64_t end = now_ + static_cast<std::uint64_t>(std::max(milliseconds, 0));
  RunPostedWork();
  for (;;) {
    // On a tie, min_element keeps the first entry, which is the lowest id in this id-ordered map.
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
      return a.second.due < b.second.due;
    });
    if (next == timers_.end() || next->second.due > end) break;
    now_ = next->second.due;
    // The next due time is set before the tick, and an interval below 1 counts as 1 so no timer
    // fires forever at one instant. Example: starting at 0, a 300 ms timer fires at 300, 600 and
    // 900 under AdvanceTime(1000), is left due at 1200, and now ends at 1000.
    next->second.due += static_cast<std::uint64_t>(std::max(next->second.interval, 1));
    auto tick = next->second.tick;  // the tick may stop its own timer
    if (tick) tick();
    RunPostedWork();
  }
  now_ = end;
}

std::vector<HeadlessWindow*> HeadlessWindowSystem::OpenWindows() const {
  std::vector<HeadlessWindow*> open;
  for (HeadlessWindow* window : windows_) {
    if (window->IsOpen()) open.push_back(window);
  }
  return open;
}

int HeadlessWindowSystem::AddTimer(int intervalMs, std::function<void()> tick) {
  // Ids start at 1 and only grow. The first tick is due one interval from now, and at least 1 ms
  // from now.
  const int id = nextTimerId_++;
  timers_[id] = Timer{intervalMs, now_ + static_cast<std::uint64_t>(std::max(intervalMs, 1)),
                      std::move(tick)};
  return id;
}

void HeadlessWindowSystem::RemoveTimer(int timerId) { timers_.erase(timerId); }

void HeadlessWindowSystem::Forget(HeadlessWindow& window) { std::erase(windows_, &window); }

}  // namespace velkarn::platform::headless
