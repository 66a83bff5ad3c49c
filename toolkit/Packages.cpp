#include "toolkit/Packages.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "toolkit/Component.h"
#include "toolkit/PackageBuilder.h"
#include "toolkit/Painter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tk {

namespace fs = std::filesystem;

namespace {

// The packages are held by pointer, so a Package stays at its address when the vector grows and
// pointers given out by Find and Add remain usable. An empty loader means LoadPictureFile is used.
struct Registry {
    std::vector<std::unique_ptr<Package>> packages;
    PictureLoader loader;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Trailing separators are dropped first, so "UI/Game", "UI/Game/" and "Game" all give "Game". A
// path of separators alone gives an empty string, which Add refuses.
std::string LastSegment(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.append(1, '"').append(s).append(1, '"');
    return quoted;
}

} // namespace

Package::Package(std::string name, fs::path folder) : name_(std::move(name)), folder_(std::move(folder)) {}

std::vector<std::string> Package::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : components_.items())
        names.push_back(name);
    return names;
}

bool Package::HasComponent(std::string_view name) const {
    return ComponentJson(name) != nullptr;
}

// The pointer leads into components_, so it must not be kept past a reload or the removal of the
// package. An entry that is not an object counts as absent, and HasComponent follows the same
// rule.
const eng::Json* Package::ComponentJson(std::string_view name) const {
    auto it = components_.find(std::string(name));
    if (it == components_.end() || !it->is_object())
        return nullptr;
    return &*it;
}

std::vector<std::string> Package::ImageNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : images_)
        names.push_back(name);
    return names;
}

bool Package::HasImage(std::string_view name) const {
    return images_.find(name) != images_.end();
}

std::optional<fs::path> Package::ImageFile(std::string_view name) const {
    auto it = images_.find(name);
    if (it == images_.end())
        return std::nullopt;
    return it->second;
}

// Only the unstyled picture is kept in pictures_. A styled request goes to the loader each time,
// and sharing is left to it.
std::shared_ptr<const Picture> Package::ImagePicture(std::string_view name, std::string_view style) {
    if (!style.empty()) {
        // Restyled copies are many (one per colour choice) and short-lived: the loader shares
        // them while they are shown instead of keeping each for good.
        auto file = ImageFile(name);
        return file ? Packages::LoadPicture(*file, style) : nullptr;
    }
    if (auto cached = pictures_.find(name); cached != pictures_.end())
        return cached->second;
    auto file = ImageFile(name);
    if (!file)
        return nullptr;
    auto picture = Packages::LoadPicture(*file);
    if (!picture)
        ReportPackageProblem("UI package " + Quoted(name_) + ", image " + Quoted(name) + ": cannot read " +
                             file->string());
    // A null result is stored as well, so a file that could not be read is neither read nor
    // reported again; later calls return the stored null at once.
    pictures_.emplace(std::string(name), picture);
    return picture;
}

// A package may keep its components in files of their own, components/<Component>.json, each
// holding one declaration, so that windows of one package can be designed independently.
void Package::LoadComponentFiles(const std::string& where) {
    // With an error code the directory test answers false instead of throwing, so a package
    // without a components folder is passed over silently.
    std::error_code error;
    const fs::path dir = folder_ / "components";
    if (!fs::is_directory(dir, error))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the log order stable and settles which file
    // wins when two share a stem: the later one overwrites the earlier.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string component = file.stem().string();
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<eng::Json> declaration = eng::ParseJson(text.str());
        if (!declaration || !declaration->is_object()) {
            eng::LogError(where + ", component " + Quoted(component) + ": " + file.filename().string() +
                          " is not a JSON object of at most " + std::to_string(eng::MaxJsonDepth) +
                          " levels");
            // One bad file costs only its own component; the others are still read.
            continue;
        }
        components_[component] = std::move(*declaration);
    }
}

bool Package::Load() {
    const std::string where = "UI package " + Quoted(name_);
    std::error_code error;
    if (!fs::is_directory(folder_, error)) {
        eng::LogError(where + ": no folder " + folder_.string());
        return false;
    }
    // Every picture file is an item by its stem; an SVG wins over a PNG of the same name.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file())
            continue;
        const std::string extension = Lower(entry.path().extension().string());
        if (extension != ".svg" && extension != ".png")
            continue;
        const std::string stem = entry.path().stem().string();
        auto it = images_.find(stem);
        // Makes the result independent of directory order: with cell.png and cell.svg, the SVG
        // replaces a PNG seen first, and a PNG seen second leaves the SVG alone. Comparing in
        // lower case lets "cell.SVG" count too.
        if (it == images_.end() || (extension == ".svg" && Lower(it->second.extension().string()) != ".svg"))
            images_[stem] = entry.path();
    }
    LoadComponentFiles(where);
    const fs::path manifest = folder_ / "package.json";
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
        // A manifest is optional when component files supplied something, so its absence is logged
        // only if there are no components at all. A folder of pictures alone therefore logs this
        // but still loads.
        if (components_.empty())
            eng::LogError(where + ": no package.json in " + folder_.string());
        return true;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<eng::Json> parsed = eng::ParseJson(text.str());
    if (!parsed) {
        eng::LogError(where + ": package.json is not valid JSON of at most " +
                      std::to_string(eng::MaxJsonDepth) + " levels");
        return true;
    }
    const eng::Json& json = *parsed;
    if (!json.is_object()) {
        eng::LogError(where + ": package.json must hold an object");
        return true;
    }
    // Each entry is judged on its own: a wrong type is logged and skipped, and the loop carries on
    // with the rest.
    for (const auto& [key, value] : json.items()) {
        if (key == "components") {
            if (!value.is_object()) {
                eng::LogError(where + ", field \"components\": expected an object of components");
                continue;
            }
            for (const auto& [component, declaration] : value.items()) {
                if (!declaration.is_object()) {
                    eng::LogError(where + ", component " + Quoted(component) + ": expected an object");
                    continue;
                }
                components_[component] = declaration;
            }
        } else if (key == "images") {
            if (!value.is_object()) {
                eng::LogError(where + ", field \"images\": expected an object of item names and files");
                continue;
            }
            for (const auto& [image, file] : value.items()) {
                if (!file.is_string()) {
                    eng::LogError(where + ", image " + Quoted(image) + ": expected a file name");
                    continue;
                }
                const fs::path path = folder_ / file.get<std::string>();
                if (!fs::is_regular_file(path, error)) {
                    eng::LogError(where + ", image " + Quoted(image) + ": no file " + path.string());
                    continue;
                }
                // Overwrites an item found by the folder scan, so the manifest can point a name at
                // another file, even a PNG where an SVG of that stem exists.
                images_[image] = path;
            }
        } else if (key != "name") {
            // "name" is accepted without a warning but not used; the package is named after its
            // folder.
            eng::LogWarning(where + ": unknown field " + Quoted(key));
        }
    }
    return true;
}

// The last path segment is the identity of a package. Two folders ending in the same segment share
// one entry, and the second Add returns the first package without reading the other folder. A
// failed load registers nothing, so a later call tries again.
Package* Packages::Add(std::string_view path) {
    const std::string name = LastSegment(path);
    if (name.empty()) {
        eng::LogError("UI package path " + Quoted(path) + " names no package");
        return nullptr;
    }
    if (Package* existing = Find(name))
        return existing;
    const fs::path given{std::string(path)};
    // Relative paths start at the resource root, not at the working directory.
    const fs::path folder = given.is_absolute() ? given : eng::Resources::Root() / given;
    auto package = std::make_unique<Package>(name, folder);
    if (!package->Load())
        return nullptr;
    Package* added = package.get();
    // Registered before the check so that packages referring to each other find each other.
    TheRegistry().packages.push_back(std::move(package));
    // The built components are thrown away at once; the pass is run for the problems it reports.
    // The names are a copy, so the loop does not depend on components_ staying untouched.
    for (const std::string& component : added->ComponentNames())
        BuildComponent(*added, component, BuildPurpose::Check);
    return added;
}

// Matches by last segment, as Add does, so "UI/Game" and "Game" remove the same package. The
// Package object is destroyed here, while pictures held elsewhere live on through their shared
// pointers.
bool Packages::Remove(std::string_view pathOrName) {
    const std::string name = LastSegment(pathOrName);
    auto& packages = TheRegistry().packages;
    const auto before = packages.size();
    std::erase_if(packages, [&name](const std::unique_ptr<Package>& p) { return p->Name() == name; });
    return packages.size() != before;
}

Package* Packages::Find(std::string_view name) {
    for (auto& p : TheRegistry().packages)
        if (p->Name() == name)
            return p.get();
    return nullptr;
}

// The picture loader survives this; only packages and the record of reported problems are reset.
void Packages::Clear() {
    TheRegistry().packages.clear();
    ForgetReportedPackageProblems();
}

// Existence is checked before building so that an unknown name gets its own message. Failures go
// through ReportPackageProblem, so repeated requests for the same missing component log that
// message once.
std::unique_ptr<Component> Packages::Create(std::string_view package, std::string_view component) {
    Package* found = Find(package);
    if (found == nullptr)
        found = Add("UI/" + std::string(package));
    if (found == nullptr) {
        ReportPackageProblem("UI package " + Quoted(package) + " is not available for component " +
                             Quoted(component));
        return nullptr;
    }
    if (!found->HasComponent(component)) {
        ReportPackageProblem("UI package " + Quoted(package) + " has no component " + Quoted(component));
        return nullptr;
    }
    return BuildComponent(*found, component, BuildPurpose::Create);
}

std::unique_ptr<Component> Packages::CreateFromUrl(std::string_view url) {
    auto parts = ParseUrl(url);
    if (!parts) {
        ReportPackageProblem("UI item url " + Quoted(url) + " is not of the form ui://Package/Item");
        return nullptr;
    }
    return Create(parts->first, parts->second);
}

std::shared_ptr<const Picture> Packages::GetPicture(std::string_view url, std::string_view style) {
    auto parts = ParseUrl(url);
    if (!parts) {
        ReportPackageProblem("UI item url " + Quoted(url) + " is not of the form ui://Package/Item");
        return nullptr;
    }
    Package* package = Find(parts->first);
    if (package == nullptr)
        package = Add("UI/" + parts->first);
    // No report is needed here, because Add has already logged why it returned null.
    if (package == nullptr)
        return nullptr;
    if (!package->HasImage(parts->second)) {
        ReportPackageProblem("UI package " + Quoted(parts->first) + " has no image " + Quoted(parts->second));
        return nullptr;
    }
    return package->ImagePicture(parts->second, style);
}

std::optional<std::pair<std::string, std::string>> Packages::ParseUrl(std::string_view url) {
    constexpr std::string_view scheme = "ui://";
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    url.remove_prefix(scheme.size());
    const std::size_t slash = url.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size())
        return std::nullopt;
    return std::make_pair(std::string(url.substr(0, slash)), std::string(url.substr(slash + 1)));
}

std::string Packages::Url(std::string_view package, std::string_view item) {
    return "ui://" + std::string(package) + "/" + std::string(item);
}

// Passing an empty function brings back LoadPictureFile. Pictures already kept in a package's
// pictures_ are not reloaded, so a replacement should be set before they are first asked for.
void Packages::SetPictureLoader(PictureLoader loader) {
    TheRegistry().loader = std::move(loader);
}

std::shared_ptr<const Picture> Packages::LoadPicture(const fs::path& file, std::string_view style) {
    if (const PictureLoader& loader = TheRegistry().loader)
        return loader(file.string(), style);
    return LoadPictureFile(file.string(), style);
}

} // namespace tk
