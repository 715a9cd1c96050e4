// IPv4 address boxes (WC_IPADDRESS), read and written only with the IPM_* messages:
// Wine ignores WM_SETTEXT on them.

#include <charconv>
#include <optional>

#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

// "a.b.c.d" with four decimal fields of 0…255; anything else is not an address.
std::optional<DWORD> ParseDottedAddress(std::string_view text) {
  DWORD address = 0;
  for (int field = 0; field < 4; ++field) {
    const std::size_t dot = text.find('.');
    // The last field takes all that remains, so "1.2.3.4.5" leaves "4.5", which fails the check
    // that the whole part was parsed.
    const std::string_view part = field < 3 ? text.substr(0, dot) : text;
    // More than three digits is refused before parsing; leading zeros, as in "007", still pass as
    // 7.
    if ((field < 3 && dot == std::string_view::npos) || part.empty() || part.size() > 3) {
      return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc{} || end != part.data() + part.size() || value > 255) return std::nullopt;
    address = (address << 8) | value;
    if (field < 3) text.remove_prefix(dot + 1);
  }
  return address;
}

class IpAddressBoxControl final : public ControlOf<IpAddressBox> {
 public:
  IpAddressBoxControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    // Created empty; the first address goes in through SetText and its IPM_* messages.
    MakeWindow(WC_IPADDRESSW, WS_TABSTOP, 0, "");
    SetText(args.text);
  }

  std::string Text() const override {
    if (!handle_ || SendMessageW(handle_, IPM_ISBLANK, 0, 0)) return {};
    DWORD address = 0;
    SendMessageW(handle_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return std::to_string(FIRST_IPADDRESS(address)) + "." + std::to_string(SECOND_IPADDRESS(address)) +
           "." + std::to_string(THIRD_IPADDRESS(address)) + "." +
           std::to_string(FOURTH_IPADDRESS(address));
  }

  void SetText(std::string_view text) override {
    if (!handle_) return;
    QuietScope quiet(*this);
    // Text that doesn't parse clears the box instead of keeping the old address.
    if (const auto address = ParseDottedAddress(text)) {
      SendMessageW(handle_, IPM_SETADDRESS, 0, static_cast<LPARAM>(*address));
    } else {
      SendMessageW(handle_, IPM_CLEARADDRESS, 0, 0);
    }
  }
};

}  // namespace

std::unique_ptr<ControlCore> MakeIpAddressBox(Host& host, const ControlArgs& args) {
  return std::make_unique<IpAddressBoxControl>(host, args);
}

}  // namespace velkarn::platform::win32
