// The command line: output, script and console input, queued answers.
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "hc_session.h"

// A fresh va_copy is taken for each try because a printing call uses up the va_list; the buffer
// doubles from 512 characters until the text fits.
std::wstring hcFormatV(const ACHAR* format, va_list args) {
  std::vector<ACHAR> buffer(512);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int n = _vsnwprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (n >= 0 && static_cast<size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
    // At 16M characters the growth stops and the truncated text is returned.
    if (buffer.size() >= (1u << 24)) return std::wstring(buffer.data(), buffer.size() - 1);
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring hcFormat(const ACHAR* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = hcFormatV(format, args);
  va_end(args);
  return text;
}

int acutPrintf(const ACHAR* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  std::wstring text = hcFormatV(format, args);
  va_end(args);
  hcSession().commandLine.print(text);
  // The count is of wide characters, not bytes.
  return static_cast<int>(text.size());
}

void HcCommandLine::print(const std::wstring& text) {
  // Empty text and quiet output print nothing; a sink set by the host receives the text instead of
  // stdout.
  if (text.empty() || quiet()) return;
  if (m_sink) {
    m_sink(text.c_str(), m_context);
    return;
  }
  // Without a sink the text goes to stdout as UTF-8, flushed at once so it interleaves with
  // console input.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                  0, nullptr, nullptr);
  std::vector<char> utf8(bytes > 0 ? bytes : 1);
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  std::fwrite(utf8.data(), 1, bytes, stdout);
  std::fflush(stdout);
}

// Each line becomes one queued input line; a trailing CR is dropped and the empty piece after a
// final newline is not kept, so "A\r\nB\n" gives "A" and "B", while empty lines inside stay and
// read as Enter.
void HcCommandLine::setScript(const std::wstring& text) {
  m_script.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (!(end == text.size() && line.empty())) m_script.push_back(line);
    start = end + 1;
  }
}

// Script lines are used before the console; once stdin ends the console is switched off, so later
// calls return false without reading again.
bool HcCommandLine::readLine(std::wstring& line) {
  for (;;) {
    if (!m_script.empty()) {
      line = m_script.front();
      m_script.pop_front();
    } else if (m_console) {
      char bytes[4096];
      // A line longer than the buffer comes back in pieces on successive reads.
      if (!std::fgets(bytes, sizeof bytes, stdin)) {
        m_console = false;
        return false;
      }
      std::string narrow(bytes);
      while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r')) narrow.pop_back();
      int n = MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, nullptr, 0);
      std::vector<wchar_t> wide(n > 0 ? n : 1);
      MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, wide.data(), n);
      line = wide.data();
    } else {
      return false;
    }
    size_t first = line.find_first_not_of(L" \t");
    // Lines whose first non-blank character is '#' are skipped, from script and console alike.
    if (first != std::wstring::npos && line[first] == L'#') continue;  // a comment
    return true;
  }
}

namespace {

std::wstring trimmed(const std::wstring& text) {
  size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

// "x,y" or "x,y,z" with decimal numbers.
bool parsePoint(const std::wstring& text, AcGePoint3d& point) {
  double v[3] = {0, 0, 0};
  size_t start = 0;
  int count = 0;
  // "1,2" reads two numbers with z left 0, "1,2,3" reads three, "1,2,3,4" stops at the third
  // comma, and "5" or "1,,2" fail.
  for (; count < 3; ++count) {
    size_t comma = text.find(L',', start);
    std::wstring part = trimmed(
        text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (part.empty()) return false;
    wchar_t* end = nullptr;
    v[count] = std::wcstod(part.c_str(), &end);
    // The whole part must be a number.
    if (!end || *end) return false;
    if (comma == std::wstring::npos) {
      ++count;
      break;
    }
    start = comma + 1;
    if (count == 2) return false;  // a fourth number
  }
  if (count < 2) return false;
  point = AcGePoint3d(v[0], v[1], v[2]);
  return true;
}

}  // namespace

// The checks run in this order on the uppercased text: an empty line is Enter, "^C" or "*Cancel*"
// cancels, "drag 1,2" is a drag with that point, "1,2" is a point, and anything else, a lone
// number included, is a word.
HcAnswer HcCommandLine::parse(const std::wstring& line) {
  HcAnswer answer;
  answer.text = trimmed(line);
  const std::wstring upper = hcUpper(answer.text);
  if (answer.text.empty()) {
    answer.kind = HcAnswer::kEnter;
  } else if (upper == L"*CANCEL*" || upper == L"^C") {
    answer.kind = HcAnswer::kCancel;
  } else if (upper.compare(0, 5, L"DRAG ") == 0 &&
             parsePoint(answer.text.substr(5), answer.point)) {
    answer.kind = HcAnswer::kDrag;
  } else if (parsePoint(answer.text, answer.point)) {
    answer.kind = HcAnswer::kPoint;
  } else {
    answer.kind = HcAnswer::kWord;
  }
  return answer;
}

HcAnswer HcCommandLine::ask(const std::wstring& prompt) {
  print(prompt);
  HcAnswer answer;
  bool typed = true;
  // Only the innermost queue, the one pushed last, feeds answers; when it is empty or the token is
  // a pause, the answer is read as typed input.
  if (!m_queues.empty() && !m_queues.back().tokens.empty()) {
    HcToken token = m_queues.back().tokens.front();
    m_queues.back().tokens.pop_front();
    if (!token.pause) {
      answer = token.answer;
      typed = false;
    }
  }
  if (typed) {
    std::wstring line;
    if (readLine(line)) {
      answer = parse(line);
    } else {
      answer.kind = HcAnswer::kCancel;  // the input has ended
      answer.text = L"*Cancel*";
    }
  }
  // The answer's text is echoed after the prompt whether it came from a queue or was typed.
  print(answer.text + L"\n");
  return answer;
}

// Queues form a stack so that a command started inside another has its own answers; each push
// needs a matching popQueue.
void HcCommandLine::pushQueue(std::deque<HcToken> tokens, bool quiet) {
  Queue queue;
  queue.tokens = std::move(tokens);
  queue.quiet = quiet;
  m_queues.push_back(std::move(queue));
}

void HcCommandLine::popQueue() {
  if (!m_queues.empty()) m_queues.pop_back();
}

// Keywords are separated by spaces; repeated spaces give no empty keywords.
static std::vector<std::wstring> keywordList(const std::wstring& keywords) {
  std::vector<std::wstring> list;
  size_t start = 0;
  while (start < keywords.size()) {
    size_t end = keywords.find(L' ', start);
    if (end == std::wstring::npos) end = keywords.size();
    if (end > start) list.push_back(keywords.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

// Positions count from 1; out of range gives an empty text.
std::wstring hcKeywordAt(const std::wstring& keywords, int position) {
  std::vector<std::wstring> list = keywordList(keywords);
  return position >= 1 && static_cast<size_t>(position) <= list.size() ? list[position - 1]
                                                                       : std::wstring();
}

// Only the first nine keywords are looked at, ignoring case. An exact match wins at once;
// otherwise the word must be a prefix of exactly one keyword: with "Yes No Next", "NE" gives 3 but
// "N" gives 0. An empty word gives 0.
int hcMatchKeyword(const std::wstring& keywords, const std::wstring& word) {
  if (word.empty()) return 0;
  std::vector<std::wstring> list = keywordList(keywords);
  const std::wstring upper = hcUpper(word);
  int prefixMatch = 0, prefixCount = 0;
  for (size_t i = 0; i < list.size() && i < 9; ++i) {
    std::wstring keyword = hcUpper(list[i]);
    if (keyword == upper) return static_cast<int>(i) + 1;
    if (keyword.compare(0, upper.size(), upper) == 0) {
      prefixMatch = static_cast<int>(i) + 1;
      ++prefixCount;
    }
  }
  return prefixCount == 1 ? prefixMatch : 0;
}
