// Memory storage: streams by name and mode, writes, and the content read
// back as UTF-16 text.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "StorageIO.h"

namespace {

// Lets unique_ptr end a storage through Release, which deletes the object itself.
struct Releaser {
  void operator()(StorageIO* s) const { s->Release(); }
};
using Storage = std::unique_ptr<StorageIO, Releaser>;

// Copies the taken text and gives the buffer back at once; a null result reads "<null>", so a
// failed take differs from an empty text.
std::wstring take_text(StorageIO& s) {
  wchar_t* text = s.TakeUnicodeText();
  std::wstring out = text ? text : L"<null>";
  s.GiveBackUnicodeText(text);
  return out;
}

TEST(MemoryStorage, DownloadedBytesReadAsUtf16Text) {
  Storage s(StorageIO::Get(StorageIO::Memory));
  ASSERT_TRUE(s);
  ASSERT_EQ(0, s->OpenStream("VarnoDbIndex", StorageIO::Create));
  const wchar_t index[] =
      L"<r><products><FileUpdate><Name>Talvo_14d.zan</Name></FileUpdate></products></r>";
  const long bytes = static_cast<long>(wcslen(index) * sizeof(wchar_t));
  // Downloads arrive in blocks that may split a character.
  EXPECT_EQ(7, s->Write(index, 7));
  EXPECT_EQ(bytes - 7, s->Write(reinterpret_cast<const char*>(index) + 7, bytes - 7));
  const char zeros[2] = {0, 0};
  // The two zero bytes count in Size, but the taken text stops at the first zero, so it equals the
  // index string.
  EXPECT_EQ(2, s->Write(zeros, 2));
  EXPECT_EQ(bytes + 2, s->Size());
  EXPECT_EQ(index, take_text(*s));
}

TEST(MemoryStorage, StreamsAndModes) {
  // 1 is not the Memory kind, so Get refuses it.
  EXPECT_EQ(nullptr, StorageIO::Get(1));
  Storage s(StorageIO::Get(StorageIO::Memory));
  ASSERT_TRUE(s);
  EXPECT_GT(0, s->Write("ab", 2));  // no stream open
  EXPECT_EQ(nullptr, s->TakeUnicodeText());
  EXPECT_EQ(-1, s->OpenStream("A", StorageIO::Read));  // does not exist
  EXPECT_EQ(-1, s->OpenStream("", StorageIO::Create));
  EXPECT_EQ(-1, s->OpenStream("A", 7));

  ASSERT_EQ(0, s->OpenStream("A", StorageIO::Create));
  EXPECT_GT(0, s->Write("ab", -1));
  EXPECT_GT(0, s->Write(nullptr, 2));
  // A null pointer with a count of 0 is an empty write, not an error.
  EXPECT_EQ(0, s->Write(nullptr, 0));
  const wchar_t one[] = L"H";
  EXPECT_EQ(2, s->Write(one, 2));
  // "H" took 2 bytes; this odd byte makes 3, and TakeUnicodeText reads 3 / 2 = 1 character, so
  // only "H" comes back.
  EXPECT_EQ(1, s->Write("\x01", 1));  // an odd last byte is no character
  EXPECT_EQ(L"H", take_text(*s));

  // Append keeps the 3 bytes written under Create, as Size shows.
  ASSERT_EQ(0, s->OpenStream("A", StorageIO::Append));
  EXPECT_EQ(3, s->Size());
  ASSERT_EQ(0, s->OpenStream("B", StorageIO::Create));
  EXPECT_EQ(0, s->Size());
  // An empty stream gives an empty text, not null.
  EXPECT_EQ(L"", take_text(*s));
  ASSERT_EQ(0, s->OpenStream("A", StorageIO::Create));  // emptied
  EXPECT_EQ(0, s->Size());
}

}  // namespace
