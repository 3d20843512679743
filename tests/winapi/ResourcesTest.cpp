// The resource functions: the table they search, integer ids beside names, the icon and the version
// record, and handles that did not come from them.

#include <gtest/gtest.h>

#include <algorithm>

#include "EmbeddedFile.h"
#include "winapi/EmbeddedResources.h"

namespace {

using namespace embedtest;

// Each version is two 32-bit words with the major number of each pair in the upper half:
// 0x00010000 then 0x00000001 reads as 1.0 and 0.1, that is 1.0.0.1.
TEST(VersionRecord, IsAFixedFileInfoForFile1001AndProduct1000) {
  const auto record = ResourceBytes(MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_EQ(record.size(), 52u);
  EXPECT_EQ(Le32(record, 0), 0xFEEF04BDu);   // signature
  EXPECT_EQ(Le32(record, 4), 0x00010000u);   // structure version 1.0
  EXPECT_EQ(Le32(record, 8), 0x00010000u);   // file version 1.0 ...
  EXPECT_EQ(Le32(record, 12), 0x00000001u);  // ... .0.1
  EXPECT_EQ(Le32(record, 16), 0x00010000u);  // product version 1.0 ...
  EXPECT_EQ(Le32(record, 20), 0x00000000u);  // ... .0.0
  EXPECT_EQ(Le32(record, 36), 1u);           // an application
}

TEST(IntegerIds, MatchAsMakeIntResourceOrAsHashDecimal) {
  // 16 is the value of RT_VERSION, so this is the version record again. The checks below compare
  // handles, which shows that both spellings reach the same table entry and not just an equal one.
  HRSRC byIds = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
  ASSERT_NE(byIds, nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "#1", "#16"), byIds);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), "#16"), byIds);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(2), RT_VERSION), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "1", RT_VERSION), nullptr) << "a name that looks like a number is still a name";
  EXPECT_EQ(FindResourceA(nullptr, "#1x", RT_VERSION), nullptr);
  // Zero is no valid id in either spelling, and MAKEINTRESOURCEA(0) is the same as a null name.
  EXPECT_EQ(FindResourceA(nullptr, "#0", RT_VERSION), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "#", RT_VERSION), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(0), RT_VERSION), nullptr);
}

TEST(ApplicationIcon, IsTheCommittedIconFile) {
  const auto icon = ResourceBytes("MAINICON", "ICON");
  const auto committed = SourceFile("resources/icon/MAINICON.ico");
  ASSERT_FALSE(committed.empty());
  // The four-iterator form compares lengths too, so an icon that was not found, which comes back
  // empty, fails against the non-empty committed file.
  EXPECT_TRUE(std::equal(icon.begin(), icon.end(), committed.begin(), committed.end()));
  EXPECT_NE(FindResourceA(nullptr, "mainicon", "icon"), nullptr);
}

TEST(ResourceHandles, OnlyTheExecutablesOwnAreFollowed) {
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_NE(info, nullptr);
  // Any non-null module will do: the address of a local is certain not to be the null that stands
  // for the program itself. The resource handle passed with it is a good one, so only the module
  // can cause the refusal.
  HMODULE otherModule = reinterpret_cast<HMODULE>(&info);
  EXPECT_EQ(FindResourceA(otherModule, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);
  EXPECT_EQ(LoadResource(otherModule, info), nullptr);
  EXPECT_EQ(SizeofResource(otherModule, info), 0u);

  EXPECT_EQ(FindResourceA(nullptr, nullptr, RT_VERSION), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), nullptr), nullptr);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);

  // The address is readable memory but no table entry, so a null result shows that handles are
  // checked for where they came from and not merely for null.
  int notAResource = 0;
  EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
  EXPECT_EQ(LockResource(&notAResource), nullptr);
}

TEST(ResourceTable, TheFunctionsSearchTheTableHandedIn) {
  static constexpr std::uint8_t kBytes[] = {'K', 'O', 'R', 'D'};
  static constexpr std::uint32_t kSize = sizeof kBytes;
  static constexpr winapi::EmbeddedResource kTable[] = {{{"WAVE", 0}, {"NUM_20", 0}, kBytes, &kSize}};
  // This replaces the whole table rather than adding to it, which is why NUM_1 is not found while
  // it is in use. The table and its bytes are static, so they outlive the calls that point into
  // them.
  winapi::UseResources(kTable);
  HRSRC own = FindResourceA(nullptr, "NUM_20", "WAVE");
  HRSRC program = FindResourceA(nullptr, "NUM_1", "WAVE");
  const void* bytes = LockResource(LoadResource(nullptr, own));
  const DWORD size = SizeofResource(nullptr, own);
  // The table is shared by the whole process, so the program's own goes back before anything is
  // checked. The last two lookups depend on it: NUM_20 is gone and the version record is found
  // again.
  winapi::UseResources(winapi::ProgramResources());

  EXPECT_EQ(bytes, kBytes);
  EXPECT_EQ(size, kSize);
  EXPECT_EQ(program, nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "NUM_20", "WAVE"), nullptr);
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);
}

TEST(ResourceHandles, LockedBytesStayInPlaceAndReadableAfterFreeResource) {
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_NE(info, nullptr);
  HGLOBAL loaded = LoadResource(nullptr, info);
  const auto* first = static_cast<const std::uint8_t*>(LockResource(loaded));
  ASSERT_NE(first, nullptr);
  // FALSE is how FreeResource reports success. The bytes are part of the executable, so nothing is
  // released: locking again gives the same address, and the old pointer can still be read.
  EXPECT_EQ(FreeResource(loaded), FALSE);
  EXPECT_EQ(LockResource(LoadResource(nullptr, info)), first);
  EXPECT_EQ(Le32({first, 4}, 0), 0xFEEF04BDu);
}

}  // namespace
