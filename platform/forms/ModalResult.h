#pragma once
// Modal results: how a modal window or a message box was answered. The
// numbers are those of the Windows message-box answers (IDOK = 1, IDYES = 6).
namespace forms {

using ModalResult = int;

inline constexpr ModalResult mrNone = 0;
inline constexpr ModalResult mrOk = 1;
inline constexpr ModalResult mrCancel = 2;
inline constexpr ModalResult mrAbort = 3;
inline constexpr ModalResult mrRetry = 4;
inline constexpr ModalResult mrIgnore = 5;
inline constexpr ModalResult mrYes = 6;
inline constexpr ModalResult mrNo = 7;
inline constexpr ModalResult mrClose = 8;
inline constexpr ModalResult mrAll = 12;
inline constexpr ModalResult mrNoToAll = 13;
inline constexpr ModalResult mrYesToAll = 14;

}  // namespace forms
