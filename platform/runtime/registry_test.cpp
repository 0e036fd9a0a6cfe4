// The registry accessor under the Wine prefix: write and read round trips,
// defaults, cut texts, key deletion and the machine key as fall-back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PRegistryApp.h"
#include "runtime_testutil.h"

namespace {

// These mirror the RegistryResult values that PRegistryApp returns.
constexpr int kOk = 0;
constexpr int kBadParameter = -4002;
constexpr int kNoKey = -4005;
constexpr int kNoValue = -4006;

// The build's architecture is part of the key name, so x86 and x64 runs never share a key.
std::string key_path(const char* what) {
  return std::string("Software\\KelvZanTest\\runtime_") + arch_name() + "_" + what;
}

class RegistryAccessor : public ::testing::Test {
 protected:
  // Deletes anything a former run left under the key, so each test starts from an empty user key
  // that Open then creates.
  void SetUp() override {
    path = key_path("settings");
    RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
    ASSERT_NE(nullptr, reg);
    ASSERT_EQ(kOk, reg->Open(path.c_str()));
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }
  TestLog log;
  std::string path;
  // Get allocates with nothrow and can return null, which SetUp asserts against. The log is
  // declared first, so it already catches reports made while reg is created.
  std::unique_ptr<PRegistryApp> reg{PRegistryApp::Get()};
};

TEST_F(RegistryAccessor, ValuesRoundTrip) {
  EXPECT_TRUE(reg->UserKeyExists());
  EXPECT_STREQ(path.c_str(), reg->GetKeyPath());
  EXPECT_EQ(kOk, reg->SetStringValue("KV_DB_Manufacturer", "Talvo"));
  EXPECT_EQ(kOk, reg->SetStringValue("ClassID", std::string("HHR")));
  EXPECT_EQ(kOk, reg->SetStringValue("WebLinkURL", ""));
  EXPECT_EQ(kOk, reg->SetIntValue("VarnoDialog_x", -100));
  const unsigned char bytes[3] = {1, 2, 250};
  EXPECT_EQ(kOk, reg->SetBinaryValue("Rect", bytes, 3));

  // Each buffer starts with something other than the expected text, so a read that writes nothing
  // fails the check.
  char text[260] = "x";
  EXPECT_EQ(kOk, reg->GetStringValue("KV_DB_Manufacturer", text, sizeof text));
  EXPECT_STREQ("Talvo", text);
  std::string classId;
  EXPECT_EQ(kOk, reg->GetStringValue("ClassID", classId));
  EXPECT_EQ("HHR", classId);
  // An empty stored string is still a value, so the default is not used.
  EXPECT_EQ(kOk, reg->GetStringValue("WebLinkURL", text, sizeof text, "default"));
  EXPECT_STREQ("", text);
  int x = 0;
  EXPECT_EQ(kOk, reg->GetIntValue("VarnoDialog_x", &x));
  EXPECT_EQ(-100, x);
  unsigned char back[3] = {};
  EXPECT_EQ(kOk, reg->GetBinaryValue("Rect", back, 3));
  EXPECT_EQ(250, back[2]);

  EXPECT_EQ(REG_SZ, reg->GetValueType("ClassID"));
  // The three characters of "HHR" plus the terminator.
  EXPECT_EQ(4, reg->GetValueSize("ClassID"));
  EXPECT_EQ(REG_DWORD, reg->GetValueType("VarnoDialog_x"));
  EXPECT_TRUE(reg->ValueExists("Rect"));
  EXPECT_EQ(kOk, reg->DeleteValue("Rect"));
  EXPECT_FALSE(reg->ValueExists("Rect"));
  // Deleting a value that is already gone gives kNoValue, not success.
  EXPECT_EQ(kNoValue, reg->DeleteValue("Rect"));
}

TEST_F(RegistryAccessor, MissingValuesGiveTheDefault) {
  // The 8-byte buffer takes 7 characters of the 13-character default plus a terminator.
  char text[8] = "x";
  EXPECT_EQ(kNoValue, reg->GetStringValue("Missing", text, sizeof text, "fallback text"));
  EXPECT_STREQ("fallbac", text);  // cut to the buffer
  EXPECT_EQ(kNoValue, reg->GetStringValue("Missing", text, sizeof text));
  EXPECT_STREQ("", text);
  std::string s = "x";
  // The std::string form gets the default whole, with no buffer to cut it.
  EXPECT_EQ(kNoValue, reg->GetStringValue("Missing", s, "fallback text"));
  EXPECT_EQ("fallback text", s);
  int value = 1;
  EXPECT_EQ(kNoValue, reg->GetIntValue("Missing", &value, 77));
  EXPECT_EQ(77, value);
  unsigned char stored[4] = {1, 2, 3, 4};
  ASSERT_EQ(kOk, reg->SetBinaryValue("Four", stored, 4));
  unsigned char back[3] = {};
  const unsigned char def[3] = {9, 9, 9};
  // The stored value is 4 bytes and the read asks for 3. Sizes must match exactly, so the default
  // fills the buffer.
  EXPECT_EQ(kNoValue, reg->GetBinaryValue("Four", back, 3, def));  // another size than stored
  EXPECT_EQ(9, back[0]);
  // A missing value gives a negative result, never a size.
  EXPECT_LT(reg->GetValueSize("Missing"), 0);
}

TEST_F(RegistryAccessor, LongTextsAreCutToTheReadLength) {
  ASSERT_EQ(kOk, reg->SetStringValue("ConnectionSize", "1234567890"));
  char field[8];
  EXPECT_EQ(kOk, reg->GetStringValue("ConnectionSize", field, sizeof field));
  EXPECT_STREQ("1234567", field);
}

// Each refusal is also written to the debug log; a null name appears there as "NULL".
TEST_F(RegistryAccessor, BadParametersAreRefusedAndReported) {
  char text[8];
  EXPECT_EQ(kBadParameter, reg->GetStringValue(nullptr, text, sizeof text));
  EXPECT_EQ(kBadParameter, reg->GetStringValue("Name", text, 0));
  EXPECT_EQ(kBadParameter, reg->SetBinaryValue("Name", nullptr, 4));
  // The empty path reaches SetKeyPath, which refuses and reports it.
  EXPECT_EQ(kBadParameter, reg->Open(""));
  EXPECT_NE(std::string::npos, log.text().find("Registry::GetStringValue ValueName=\"NULL\""))
      << log.text();
  EXPECT_NE(std::string::npos, log.text().find("Registry::SetKeyPath _KeyPath == NULL"))
      << log.text();
}

TEST_F(RegistryAccessor, DeletingTheStoredKeyEmptiesThePath) {
  ASSERT_EQ(kOk, reg->SetIntValue("Version", 20110104));
  // Deleting the stored key without naming it empties the stored path.
  EXPECT_EQ(kOk, reg->DeleteKey());
  EXPECT_STREQ("", reg->GetKeyPath());
  EXPECT_FALSE(reg->KeyExists(path.c_str()));
  // With the stored path now empty, DeleteKey() has no key to name and refuses.
  EXPECT_EQ(kBadParameter, reg->DeleteKey());
  // Naming the deleted path reaches the probe open, which fails, so the result is kNoKey.
  EXPECT_EQ(kNoKey, reg->DeleteKey(path.c_str()));
  int value = 5;
  // With no stored path, neither key opens. The missing-key result also stores the default 0.
  EXPECT_EQ(kNoKey, reg->GetIntValue("Version", &value, 0));
  EXPECT_EQ(0, value);
}

// Needs a writable machine key. Where that is denied, the test is skipped rather than failed.
TEST(RegistryMachineKey, MachineValuesAreReadUntilTheUserWritesHisOwn) {
  std::string path = key_path("machine");
  HKEY machine = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &machine, nullptr) != ERROR_SUCCESS) {
    GTEST_SKIP() << "the machine key cannot be written here";
  }
  // Five bytes are the four characters and their terminator.
  RegSetValueExA(machine, "LanguageID", 0, REG_SZ, reinterpret_cast<const BYTE*>("1510"), 5);
  RegCloseKey(machine);
  // Removes any user key, so the first read must fall back to the machine key.
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());

  std::unique_ptr<PRegistryApp> reg(PRegistryApp::Get());
  ASSERT_EQ(kOk, reg->Open(path.c_str()));
  std::string language;
  EXPECT_EQ(kOk, reg->GetStringValue("LanguageID", language));
  EXPECT_EQ("1510", language);
  EXPECT_TRUE(reg->ValueExists("LanguageID"));
  // Writes go to the user key only. The read after it finds the user's value first and never
  // reaches the machine value.
  EXPECT_EQ(kOk, reg->SetStringValue("LanguageID", "1512"));
  EXPECT_EQ(kOk, reg->GetStringValue("LanguageID", language));
  EXPECT_EQ("1512", language);

  // Removes both keys so later runs start without either.
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace
