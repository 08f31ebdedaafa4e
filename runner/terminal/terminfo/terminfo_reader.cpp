/*
 * Turns the bytes of a compiled terminal description into maps from capability name to value. One
 * cursor walks the bytes front to back: header counts, names line, flags, numbers, string offsets,
 * string table, then the optional extended section. A failed read is remembered by the cursor, so
 * the parsing code reads several fields and checks once before it relies on them. Strings are
 * stored as offsets and become texts only when their table has been read. A malformed part drops
 * the whole description, never just one capability.
 */
#include "runner/terminal/terminfo/terminfo_reader.hpp"

#include <fstream>

#include "runner/terminal/terminfo/terminfo_names.hpp"

namespace runner {
namespace {

// The magic is read like the other 16-bit fields, low byte first: octal 0432 is 0x11A, so such a
// file starts with the bytes 1A 01, and 01036 is 0x21E, bytes 1E 02.
constexpr std::uint16_t kMagic16 = 0432;
constexpr std::uint16_t kMagic32 = 01036;
// Compiled entries are at most 32768 bytes; anything far larger is not one.
constexpr std::size_t kMaxFileSize = 1 << 20;

// Bounds-checked little-endian reads; any read past the end marks the
// cursor bad, and a bad cursor reads zeros.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

  std::string_view take(std::size_t n) {
    // pos_ never passes the end, so the subtraction cannot wrap; comparing n with what is left
    // also avoids an overflow in pos_ + n. A failed take leaves pos_ where it was.
    if (!ok_ || n > bytes_.size() - pos_) {
      ok_ = false;
      return {};
    }
    auto out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  std::int32_t i16() {
    auto b = take(2);
    if (b.size() != 2) return 0;
    // The cast restores the sign: bytes FF FF become -1 and FE FF become -2, the two values that
    // mark absent and cancelled entries.
    return static_cast<std::int16_t>(byte(b, 0) | byte(b, 1) << 8);
  }
  std::int32_t i32() {
    auto b = take(4);
    if (b.size() != 4) return 0;
    return static_cast<std::int32_t>(byte(b, 0) | byte(b, 1) << 8 | byte(b, 2) << 16 | byte(b, 3) << 24);
  }
  // A count or size: never negative.
  std::size_t count() {
    // Bytes FF FF read as -1 and fail the cursor. A valid count is at most 32767, so adding three
    // of them cannot overflow.
    const std::int32_t v = i16();
    if (v < 0) ok_ = false;
    return ok_ ? static_cast<std::size_t>(v) : 0;
  }
  void align_even() {
    // Evenness is measured from the start of the whole entry, not of the current section, so one
    // cursor has to serve both parts.
    if (pos_ % 2 != 0) take(1);
  }
  void fail() { ok_ = false; }

 private:
  // Going through unsigned char keeps a byte such as 0xFF from being sign-extended over the higher
  // bytes when the parts are joined.
  static std::uint32_t byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Offsets (-1 absent, -2 cancelled) into a string table of NUL-ended texts.
struct StringTable {
  // Borrowed from the input bytes, as are the texts that `at` returns; they must be copied before
  // those bytes go away.
  std::string_view table;

  // Nothing for an absent or cancelled entry; `bad` for an offset outside
  // the table or a text without its NUL.
  std::optional<std::string_view> at(std::int32_t offset, bool& bad) const {
    if (offset == -1 || offset == -2) return std::nullopt;
    if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) {
      bad = true;
      return std::nullopt;
    }
    // With the table "ab\0cd\0", offset 3 gives "cd" and offset 1 gives "b": an offset may point
    // into the middle of another text.
    const auto end = table.find('\0', static_cast<std::size_t>(offset));
    if (end == std::string_view::npos) {
      bad = true;
      return std::nullopt;
    }
    return table.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset));
  }
};

// Raw values in file order. After a failed read the vectors can be shorter than the counts, so
// check the cursor before indexing by count.
struct Sections {
  std::vector<std::uint8_t> flags;
  std::vector<std::int32_t> numbers;
  std::vector<std::int32_t> string_offsets;
};

// Booleans, the alignment byte, numbers and string offsets.
Sections read_sections(Cursor& in, std::size_t flag_count, std::size_t number_count, std::size_t string_count,
                       bool wide_numbers) {
  Sections s;
  for (char b : in.take(flag_count)) s.flags.push_back(static_cast<std::uint8_t>(b));
  in.align_even();
  // Counts come from the file: never reserve more than it can hold.
  if (number_count > in.left() || string_count > in.left()) in.fail();
  // Wide entries change only the numbers to 4 bytes; string offsets stay 16 bits in both formats.
  for (std::size_t i = 0; in.ok() && i < number_count; ++i) s.numbers.push_back(wide_numbers ? in.i32() : in.i16());
  for (std::size_t i = 0; in.ok() && i < string_count; ++i) s.string_offsets.push_back(in.i16());
  return s;
}

// May leave `d` partly filled when it returns false; the caller then discards it.
bool store_standard(const Sections& s, const StringTable& table, TerminalDescription& d) {
  bool bad = false;
  for (std::size_t i = 0; i < s.flags.size() && i < kStandardFlagCount; ++i) {
    if (s.flags[i] == 1) d.flags.emplace(kStandardFlagNames[i], true);
  }
  for (std::size_t i = 0; i < s.numbers.size() && i < kStandardNumberCount; ++i) {
    // Negative numbers mean absent or cancelled and get no map entry.
    if (s.numbers[i] >= 0) d.numbers.emplace(kStandardNumberNames[i], s.numbers[i]);
  }
  // Unlike the two loops above, this one runs past the known names, so that a bad offset there
  // still rejects the entry.
  for (std::size_t i = 0; i < s.string_offsets.size(); ++i) {
    auto text = table.at(s.string_offsets[i], bad);
    if (text && i < kStandardStringCount) d.strings.emplace(kStandardStringNames[i], *text);
  }
  return !bad;
}

// The extended section: its own counts, values and a string table that holds
// the string values, then the names of all extended capabilities in order
// (flags, numbers, strings), counted from the end of the last string value.
bool read_extended(Cursor& in, bool wide_numbers, TerminalDescription& d) {
  const std::size_t flag_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  // The value is dropped, but the read is needed to bring the cursor to the table size.
  in.count();  // items in the string table: implied by the offsets
  const std::size_t table_size = in.count();
  if (!in.ok()) return false;
  Sections s = read_sections(in, flag_count, number_count, string_count, wide_numbers);
  const std::size_t name_count = flag_count + number_count + string_count;
  std::vector<std::int32_t> name_offsets;
  if (name_count > in.left()) in.fail();
  for (std::size_t i = 0; in.ok() && i < name_count; ++i) name_offsets.push_back(in.i16());
  const StringTable values{in.take(table_size)};
  // Past this check the vectors hold as many items as their counts say, which the indexing below
  // relies on.
  if (!in.ok()) return false;

  bool bad = false;
  std::vector<std::optional<std::string_view>> texts;
  std::size_t names_base = 0;
  for (std::int32_t offset : s.string_offsets) {
    texts.push_back(values.at(offset, bad));
    // The last present string sets the base. For values "ab\0c\0" at offsets 0 and 3 it is 3 + 1 +
    // 1 = 5; without string values the names start at 0.
    if (texts.back()) names_base = static_cast<std::size_t>(offset) + texts.back()->size() + 1;
  }
  const StringTable names{values.table.substr(std::min(names_base, values.table.size()))};
  std::vector<std::string_view> name_list;
  for (std::int32_t offset : name_offsets) {
    auto name = names.at(offset, bad);
    // A capability must have a name, so an absent offset is an error here. `bad` may also still be
    // set from the values above.
    if (!name) bad = true;
    if (bad) return false;
    name_list.push_back(*name);
  }
  for (std::size_t i = 0; i < flag_count; ++i) {
    if (s.flags[i] == 1) d.flags.emplace(name_list[i], true);
  }
  for (std::size_t i = 0; i < number_count; ++i) {
    // Names follow the order flags, numbers, strings: with 2 flags and 1 number, the first
    // string's name has index 3. emplace keeps an existing entry, so a standard capability wins
    // over an extended one of the same name.
    if (s.numbers[i] >= 0) d.numbers.emplace(name_list[flag_count + i], s.numbers[i]);
  }
  for (std::size_t i = 0; i < string_count; ++i) {
    if (texts[i]) d.strings.emplace(name_list[flag_count + number_count + i], *texts[i]);
  }
  return true;
}

}  // namespace

// Only flags that are set get stored, so being in the map is the value.
bool TerminalDescription::flag(std::string_view name) const { return flags.find(name) != flags.end(); }

std::optional<std::int32_t> TerminalDescription::number(std::string_view name) const {
  auto it = numbers.find(name);
  if (it == numbers.end()) return std::nullopt;
  return it->second;
}

// The pointer refers into this description and must not outlive it; null means the capability is
// not there.
const std::string* TerminalDescription::string(std::string_view name) const {
  auto it = strings.find(name);
  return it == strings.end() ? nullptr : &it->second;
}

std::optional<TerminalDescription> parse_terminal_description(std::string_view bytes) {
  Cursor in(bytes);
  const std::int32_t magic = in.i16();
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const bool wide_numbers = magic == kMagic32;
  const std::size_t names_size = in.count();
  const std::size_t flag_count = in.count();
  const std::size_t number_count = in.count();
  const std::size_t string_count = in.count();
  const std::size_t table_size = in.count();
  // An empty names section is refused here because back() below needs at least one byte.
  if (!in.ok() || names_size == 0) return std::nullopt;

  const std::string_view names_line = in.take(names_size);
  if (!in.ok() || names_line.back() != '\0') return std::nullopt;
  TerminalDescription d;
  std::string_view rest = names_line.substr(0, names_line.find('\0'));
  // "a|b|some text" gives the names "a", "b" and, after the loop, "some text".
  for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) {
    d.names.emplace_back(rest.substr(0, bar));
  }
  d.names.emplace_back(rest);

  const Sections s = read_sections(in, flag_count, number_count, string_count, wide_numbers);
  const StringTable table{in.take(table_size)};
  if (!in.ok() || !store_standard(s, table, d)) return std::nullopt;

  // Whatever follows the standard part, after its alignment byte, is the
  // extended section.
  if (in.left() > 0) in.align_even();
  if (in.left() > 0 && !read_extended(in, wide_numbers, d)) return std::nullopt;
  return d;
}

std::optional<TerminalDescription> read_terminal_description(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes;
  char chunk[1 << 14];
  // The last, partly filled chunk makes read fail but leaves gcount above 0, so it is still
  // appended; the next read then yields 0 and ends the loop.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMaxFileSize) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  return parse_terminal_description(bytes);
}

}  // namespace runner
