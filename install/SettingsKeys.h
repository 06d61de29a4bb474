#pragma once
// The keys of the persisted settings table, for every layer that reads or
// writes it (the download run here, the controller above).
namespace install {
inline namespace settings_keys {

inline constexpr const char* kKeyBgmVal = "BGM_VAL";
inline constexpr const char* kKeySeVal = "SE_VAL";
inline constexpr const char* kKeyVoiceVal = "VOICE_VAL";
inline constexpr const char* kKeyDownloadFirst = "DOWNLOAD_FIRST";
inline constexpr const char* kKeyDlResetFlg = "DL_RESET_FLG";
inline constexpr const char* kKeyVoiceDlKey = "VOICE_DL_KEY";
inline constexpr const char* kKeyUuid = "KEY_UUID";
inline constexpr const char* kKeyFirstStarted = "FIRST_STARTED";
inline constexpr const char* kKeyPaymentUrl = "PAYMENT_URL";
inline constexpr const char* kKeyPaymentPrm = "PAYMENT_PRM";

}  // namespace settings_keys
}  // namespace install
