/*
 * Turns an argument list into a HostOptions in one pass from left to right, then checks the
 * combinations that no single argument can settle. Options that take a value fetch it through a
 * local lambda, which moves the loop's own index, and numbers go on to parseInt and sizes to
 * parseSize. The first problem ends the pass with false and its text in error; nothing is printed
 * here, so the caller has to show that text and hostUsage.
 */
#include "platform/desktop/HostOptions.h"

#include <charconv>

namespace desktop {
namespace {

// The error text for --size quotes this bound as a literal, so the two have to change together.
constexpr int kMaxPixels = 16384;

// A whole decimal number in [min, max], nothing else.
bool parseInt(const std::string& text, int min, int max, int& value) {
    const char* end = text.data() + text.size();
    // from_chars skips no leading space and takes no plus sign, and a number too big for int comes
    // back through ec. The result is written before the range check, so a refused text such as
    // "12x" can still leave 12 in value.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && value >= min && value <= max;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // "800x600" splits into "800" and "600". "800x" leaves an empty height and "1x2x3" a height of
    // "2x3", and parseInt refuses both.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), 1, kMaxPixels, width) &&
           parseInt(text.substr(x + 1), 1, kMaxPixels, height);
}

}  // namespace

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    // Starts from the defaults, so nothing from an earlier call survives. After a failure, options
    // keeps whatever was read before it.
    options = HostOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the value, so the loop's own increment then passes it. arg still refers to
        // the option's name, which the error needs.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--size") {
            if (!value(text)) return false;
            if (!parseSize(text, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            // The lower bound of 1 keeps 0 free to mean that no count was given, which the
            // --headless check below relies on.
            if (!parseInt(text, 1, 1 << 30, options.frames)) {
                error = "--frames wants a whole number of frames above 0, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--save-frame") {
            if (!value(options.saveFrame)) return false;
            // An empty name is refused because an empty saveFrame stands for no frame to save.
            if (options.saveFrame.empty()) {
                error = "--save-frame wants a file name";
                return false;
            }
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
            if (options.resources.empty()) {
                error = "--resources wants a folder";
                return false;
            }
        } else if (arg == "--alert-answer") {
            if (!value(text)) return false;
            const std::optional<AlertAnswer> answer = parseAlertAnswer(text);
            if (!answer) {
                error = "--alert-answer wants positive, negative or other, not \"" + text + "\"";
                return false;
            }
            options.alertAnswer = *answer;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    // Help skips the combination checks, so "--help --headless" passes, but an unknown argument
    // anywhere in the list has already failed.
    if (options.help) return true;
    // Checked after the loop so that the order of the arguments does not matter.
    if (options.headless && options.frames == 0) {
        error = "--headless needs --frames N";
        return false;
    }
    if (!options.saveFrame.empty() && !options.headless) {
        error = "--save-frame works with --headless only";
        return false;
    }
    return true;
}

std::string hostUsage(const std::string& program) {
    return "usage: " + program +
           " [--size WxH] [--resources DIR] [--frames N] [--headless --frames N [--save-frame out.png]]\n"
           "       [--alert-answer positive|negative|other] [--verbose]\n"
           "  --size WxH           frame size in pixels (default 1136x640)\n"
           "  --headless           run without a window and without sound\n"
           "  --frames N           run N frames, then end (required with --headless)\n"
           "  --save-frame FILE    write the last frame as a PNG (with --headless)\n"
           "  --resources DIR      resource root (default: the folder of the program)\n"
           "  --alert-answer A     button pressed on alerts when headless: positive (default), negative,\n"
           "                       other\n"
           "  --verbose            also print the log's debug lines (D/...)\n";
}

}  // namespace desktop
