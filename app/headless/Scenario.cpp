/*
 * Parses a scenario's text into steps, one per line. Blank lines and lines starting with '#' are
 * skipped. A line may start with "try", then holds one known action word and its arguments.
 * parseScenario stops at the first bad line and reports its one-based number and a message; steps
 * parsed before that line stay in the vector.
 */
#include "app/headless/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app::headless {
namespace {

struct Line {
    std::string_view word;
    std::string_view rest;  // after the word and its spaces
};

// '\n' never reaches here because lines are already split at it; '\r' counts as space, so CRLF
// line ends are trimmed away.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Trims first, so "  wait   500 " gives the word "wait" and the rest "500".
Line splitWord(std::string_view s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    return {s.substr(0, end), trim(s.substr(end))};
}

bool parseInteger(std::string_view text, long long min, long long max, long long& out) {
    // Twenty characters hold any long long with its sign, so longer text cannot be in range
    // anyway.
    if (text.empty() || text.size() > 20) return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(copy.c_str(), &end, 10);
    // The whole text must be consumed, so "12ms" fails; errno catches overflow before the range
    // check.
    if (errno != 0 || end != copy.c_str() + copy.size() || value < min || value > max) return false;
    out = value;
    return true;
}

bool parseCoordinate(std::string_view text, double& out) {
    if (text.empty() || text.size() > 32) return false;
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // strtod also takes forms like "1e3"; isfinite rejects "inf" and "nan", and the range is
    // ±100000.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < -100000 || value > 100000) return false;
    out = value;
    return true;
}

struct Grammar {
    const char* word;
    StepKind kind;
};

// Words match exactly, so "await" and "await-script" stay distinct.
constexpr Grammar kWords[] = {
    {"launch", StepKind::Launch},         {"become-active", StepKind::BecomeActive},
    {"resign-active", StepKind::ResignActive}, {"game-screen", StepKind::GameScreen},
    {"navigate", StepKind::Navigate},     {"finish-load", StepKind::FinishLoad},
    {"fail-load", StepKind::FailLoad},    {"tap", StepKind::Tap},
    {"alert-tap", StepKind::AlertTap},    {"wait", StepKind::Wait},
    {"set", StepKind::Set},               {"print", StepKind::Print},
    {"screenshot", StepKind::Screenshot}, {"await", StepKind::Await},
    {"tap-start", StepKind::TapStart},    {"await-script", StepKind::AwaitScript},
};

bool isAwaitCondition(std::string_view word) {
    for (const char* known : kAwaitConditions) {
        if (word == known) return true;
    }
    return false;
}

// Fills the step's arguments from the rest of the line; a message on error.
std::string parseArguments(Step& step, std::string_view rest) {
    Line first = splitWord(rest);
    switch (step.kind) {
        case StepKind::Launch:
        case StepKind::BecomeActive:
        case StepKind::ResignActive:
        case StepKind::FinishLoad:
        case StepKind::TapStart:
            // The rest is already trimmed, so trailing spaces alone still count as no arguments.
            return rest.empty() ? "" : "takes no arguments";
        case StepKind::GameScreen:
            // An empty URL is accepted and leaves the text empty.
            if (!first.rest.empty()) return "takes at most one URL";
            step.text = std::string(first.word);
            return "";
        case StepKind::Navigate:
            if (first.word.empty()) return "needs a URL";
            step.text = std::string(first.word);
            // The extra keeps everything after the URL, inner spaces included.
            step.extra = std::string(first.rest);
            return "";
        case StepKind::FailLoad:
            if (!first.rest.empty() || !parseInteger(first.word, -100000, 100000, step.number)) {
                return "needs one integer error code";
            }
            return "";
        case StepKind::Tap: {
            Line second = splitWord(first.rest);
            // "tap 10.5 20" gives x 10.5 and y 20; a third number is rejected.
            if (!second.rest.empty() || !parseCoordinate(first.word, step.x) || !parseCoordinate(second.word, step.y)) {
                return "needs two numbers X Y";
            }
            return "";
        }
        case StepKind::AlertTap:
            // With no index given, step.number is left as it was.
            if (first.word.empty()) return "";
            if (!first.rest.empty() || !parseInteger(first.word, 0, 100, step.number)) return "needs a button index";
            return "";
        case StepKind::Wait:
            // The limit 86400000 ms is one day.
            if (!first.rest.empty() || !parseInteger(first.word, 0, 86400000, step.number)) {
                return "needs milliseconds 0..86400000";
            }
            return "";
        case StepKind::Set:
            if (first.word.empty() || first.rest.empty()) return "needs a key and a value";
            step.text = std::string(first.word);
            // The value is the whole rest of the line, so "set key a b" stores "a b".
            step.extra = std::string(first.rest);
            return "";
        case StepKind::Print:
        case StepKind::Screenshot:
            if (first.word.empty() || !first.rest.empty()) return "needs exactly one argument";
            step.text = std::string(first.word);
            return "";
        case StepKind::AwaitScript: {
            if (first.word.empty()) return "needs a script";
            step.text = std::string(first.word);
            // The 30000 ms default is set first and stays when no timeout follows.
            step.number = 30000;
            Line second = splitWord(first.rest);
            if (second.word.empty()) return "";
            if (!second.rest.empty() || !parseInteger(second.word, 1, 86400000, step.number)) {
                return "needs milliseconds 1..86400000 after the script";
            }
            return "";
        }
        case StepKind::Await: {
            if (!isAwaitCondition(first.word)) {
                return "needs one of caution, title, loading, download-page, start-button, page, alert";
            }
            step.text = std::string(first.word);
            step.number = 30000;
            Line second = splitWord(first.rest);
            if (second.word.empty()) return "";
            if (!second.rest.empty() || !parseInteger(second.word, 1, 86400000, step.number)) {
                return "needs milliseconds 1..86400000 after the condition";
            }
            return "";
        }
    }
    // Reached only for a kind that none of the cases above handle.
    return "unknown";
}

}  // namespace

bool parseScenario(std::string_view text, std::vector<Step>& steps, ScenarioError& error) {
    int number = 0;
    std::size_t start = 0;
    // The '<=' keeps a final line after the last '\n'. Empty text gives one empty line, which is
    // skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        // Every line is counted, comments and blanks too, so error numbers match the file's lines.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) {
            error = {number, "contains a NUL byte"};
            return false;
        }
        Line head = splitWord(line);
        // "try" makes the step after it one whose failure is only noted.
        const bool optional = head.word == "try";
        if (optional) {
            head = splitWord(head.rest);
            // A bare "try" and "try try" are both rejected.
            if (head.word.empty() || head.word == "try") {
                error = {number, "try needs a step"};
                return false;
            }
        }
        const Grammar* grammar = nullptr;
        for (const auto& g : kWords) {
            // There is no break, but each word appears once, so at most one entry matches.
            if (head.word == g.word) grammar = &g;
        }
        if (!grammar) {
            // Only the first 40 characters of the unknown word are quoted.
            error = {number, "unknown action \"" + std::string(head.word.substr(0, 40)) + "\""};
            return false;
        }
        Step step;
        step.kind = grammar->kind;
        step.line = number;
        step.optional = optional;
        std::string problem = parseArguments(step, head.rest);
        if (!problem.empty()) {
            // The action word leads the message, as in "wait needs milliseconds 0..86400000".
            error = {number, std::string(grammar->word) + " " + problem};
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

}  // namespace app::headless
