/*
 * Turns built-in defaults, the settings file's text and the command line into LauncherSettings.
 * Both sources feed name and value pairs through one SettingsBuilder, which checks each one and
 * records the site, mirrors and website, while keys from the file and from the command line are
 * kept apart. Only after both sources are read does ParseLauncherSettings choose the site, put it
 * ahead of the mirrors and decide which public key applies. The first unusable line or option ends
 * the parse with a message in error.
 */
#include "launcher/launcher_settings.h"

#include "launcher/launcher_log.h"

#include <cctype>
#include <sstream>

#ifndef WENLOW_LAUNCHER_DEFAULT_SITE
// Each default can be replaced when building by defining the macro; an empty key means that no key
// is built in.
#define WENLOW_LAUNCHER_DEFAULT_SITE "http://updates.wenlow.invalid/"
#endif
#ifndef WENLOW_LAUNCHER_DEFAULT_WEBSITE
#define WENLOW_LAUNCHER_DEFAULT_WEBSITE "http://www.wenlow.invalid/"
#endif
#ifndef WENLOW_LAUNCHER_PUBLIC_KEY
#define WENLOW_LAUNCHER_PUBLIC_KEY ""
#endif

namespace {
// Strips whitespace at both ends; text that is all blanks becomes empty.
std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Empty and "none" both mean no key; any other text must parse as a key.
bool IsNoKey(const std::string& value) { return value.empty() || value == "none"; }

// Collects one setting; the same names serve the file and the command line.
struct SettingsBuilder {
    LauncherSettings& settings;
    std::string& error;
    // Empty unless a site is named, in which case the default is not used; a later site replaces
    // an earlier one.
    std::optional<std::string> site;
    // Kept in the order named, duplicates included.
    std::vector<std::string> mirrors;
    // Chooses whether a public-key setting fills fileKey or commandLineKey; ParseLauncherSettings
    // clears it before reading the command line.
    bool readingFile = true;
    std::optional<std::string> fileKey;
    std::optional<std::string> commandLineKey;

    // where names the source for messages, as the file and line or "command line". Site and mirror
    // addresses are stored normalised; the website passes the same check but is stored as typed.
    bool Apply(const std::string& name, const std::string& value, const std::string& where) {
        if (name == "site" || name == "mirror") {
            std::optional<std::string> address = NormaliseSiteAddress(value);
            if (!address) {
                error = where + ": \"" + value + "\" is not an http:// or https:// address";
                return false;
            }
            if (name == "site") {
                site = *address;
            } else {
                mirrors.push_back(*address);
            }
        } else if (name == "public-key") {
            if (!IsNoKey(value) && !ParsePublicKey(value)) {
                error = where + ": the public key must be 64 hexadecimal digits";
                return false;
            }
            (readingFile ? fileKey : commandLineKey) = value;
        } else if (name == "website") {
            if (!NormaliseSiteAddress(value)) {
                error = where + ": \"" + value + "\" is not an http:// or https:// address";
                return false;
            }
            settings.website = value;
        } else {
            error = where + ": unknown setting \"" + name + "\"";
            return false;
        }
        return true;
    }
};
}  // namespace

std::optional<std::string> NormaliseSiteAddress(const std::string& address) {
    std::string text = Trimmed(address);
    size_t hostStart = 0;
    if (StartsWithNoCase(text, "http://")) {
        hostStart = 7;
    } else if (StartsWithNoCase(text, "https://")) {
        hostStart = 8;
    } else {
        return std::nullopt;
    }
    if (hostStart >= text.size() || text[hostStart] == '/') return std::nullopt;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
    }
    if (text.back() != '/') text += '/';
    return text;
}

LauncherDefaults BuiltInLauncherDefaults() {
    return {WENLOW_LAUNCHER_DEFAULT_SITE, WENLOW_LAUNCHER_DEFAULT_WEBSITE, WENLOW_LAUNCHER_PUBLIC_KEY};
}

bool ParseLauncherSettings(const std::string& configText, const std::vector<std::string>& args,
                           LauncherSettings& settings, std::string& error, const LauncherDefaults& defaults) {
    settings.website = defaults.website;
    // readingFile starts true, so public-key lines from the file go to fileKey.
    SettingsBuilder builder{settings, error, {}, {}, true, {}, {}};

    std::istringstream lines(configText);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string text = Trimmed(line);
        // Blank lines and lines starting with # are skipped. Only the first = splits, so a value
        // may itself contain =; a line without one fails.
        if (text.empty() || text[0] == '#') continue;
        size_t equals = text.find('=');
        std::string where = std::string(kLauncherConfigFile) + " line " + std::to_string(lineNumber);
        if (equals == std::string::npos) {
            error = where + ": expected name = value";
            return false;
        }
        if (!builder.Apply(Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1)), where)) return false;
    }

    // Mirrors named on the command line replace those of the file.
    builder.readingFile = false;
    bool commandLineMirrors = false;
    // Options match exactly or as --name=value. The spaced form takes the next argument as the
    // value even if it starts with --.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-window") {
            settings.noWindow = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            settings.showHelp = true;
            continue;
        }
        std::string name;
        std::string value;
        bool hasValue = false;
        for (const char* option : {"--site", "--mirror", "--public-key", "--website"}) {
            std::string flag = option;
            if (arg == flag) {
                if (i + 1 >= args.size()) {
                    error = flag + " needs a value";
                    return false;
                }
                name = flag.substr(2);
                value = args[++i];
                hasValue = true;
            } else if (arg.rfind(flag + "=", 0) == 0) {
                name = flag.substr(2);
                value = arg.substr(flag.size() + 1);
                hasValue = true;
            }
            if (hasValue) break;
        }
        if (!hasValue) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        // The first --mirror drops the file's mirrors and later ones add to the list, so "--mirror
        // a --mirror b" gives exactly a then b.
        if (name == "mirror" && !commandLineMirrors) {
            commandLineMirrors = true;
            builder.mirrors.clear();
        }
        if (!builder.Apply(name, value, "command line")) return false;
    }

    // Apply has already rejected bad addresses from either source, so only the built-in default
    // can fail here, hence the message.
    std::string site = builder.site.value_or(defaults.site);
    std::optional<std::string> normalised = NormaliseSiteAddress(site);
    if (!normalised) {
        error = "the built-in site address \"" + site + "\" is not usable";
        return false;
    }
    settings.update.sites = {*normalised};
    for (const std::string& mirror : builder.mirrors) settings.update.sites.push_back(mirror);

    // Whoever can write the game folder must not be able to turn signing off: the settings
    // file may name another key, but "none" leaves a built-in key in force.
    std::string key = defaults.publicKey;
    // Precedence: command line, then file, then built-in. A command-line "none" does turn the key
    // off; a file "none" does so only when no key is built in. Example: with built-in key K, a
    // file saying none keeps K and logs it, while a file naming key L gives L.
    if (builder.commandLineKey) {
        key = *builder.commandLineKey;
    } else if (builder.fileKey) {
        if (IsNoKey(*builder.fileKey) && !IsNoKey(defaults.publicKey)) {
            LauncherLog("%s cannot turn off the launcher's built-in public key; it stays in force", kLauncherConfigFile);
        } else {
            key = *builder.fileKey;
        }
    }
    settings.update.publicKey.reset();
    // Keys from the file or the command line were checked by Apply, so a parse failure here can
    // only come from the built-in key.
    if (!IsNoKey(key)) {
        settings.update.publicKey = ParsePublicKey(key);
        if (!settings.update.publicKey) {
            error = "the built-in public key is not 64 hexadecimal digits";
            return false;
        }
    }
    return true;
}

// The macros are joined into the literal text, so the usage shows the addresses built in.
std::string LauncherUsage() {
    std::ostringstream out;
    out << "Usage: VuxiLauncher [options]\n"
           "Brings the game files in the working directory up to date, then starts ./game.\n"
           "\n"
           "  --site URL         update site (default " WENLOW_LAUNCHER_DEFAULT_SITE ");\n"
           "                     the index is URL + \"vezuzevovovi/gameindex.dat\"\n"
           "  --mirror URL       a site tried, in order, when the one before cannot be used;\n"
           "                     may be given more than once\n"
           "  --public-key HEX   Ed25519 key the index must be signed with (\"none\" for no key);\n"
           "                     with a key, program files may be updated too\n"
           "  --website URL      page \"Visit Website\" opens (default " WENLOW_LAUNCHER_DEFAULT_WEBSITE ")\n"
           "  --no-window        update in the terminal, print each status line, exit 0 when\n"
           "                     all files are up to date and 1 otherwise\n"
           "  --help             this text\n"
           "\n"
           "The same settings may be written as \"name = value\" lines (site, mirror, public-key,\n"
           "website) in \"" << kLauncherConfigFile << "\" in the working directory; the command line wins.\n"
           "A public key built into the launcher can be replaced there by another key but not\n"
           "turned off.\n";
    return out.str();
}
