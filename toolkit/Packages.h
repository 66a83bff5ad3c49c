#pragma once

#include "engine/Json.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class Component;
class Element;
class Picture;

/// Loads the picture of an SVG or PNG file, restyled by a CSS style sheet when one is given
/// (see LoadPictureFile).
using PictureLoader =
    std::function<std::shared_ptr<const Picture>(const std::string& path, std::string_view style)>;

/// One UI package: a folder with package.json (its components) and the picture files that are
/// its image items. See docs/ui-packages.md for the format.
class Package {
public:
    Package(std::string name, std::filesystem::path folder);

    /// The package's name ("Game"), the last segment of its folder.
    const std::string& Name() const { return name_; }
    const std::filesystem::path& Folder() const { return folder_; }

    /// Names of the components the package declares.
    std::vector<std::string> ComponentNames() const;
    bool HasComponent(std::string_view name) const;
    /// The declaration of a component, or null.
    const eng::Json* ComponentJson(std::string_view name) const;

    /// Names of the image items: every .svg and .png file of the folder by its stem, plus the
    /// files package.json lists under "images".
    std::vector<std::string> ImageNames() const;
    bool HasImage(std::string_view name) const;
    /// The file of an image item, or nullopt.
    std::optional<std::filesystem::path> ImageFile(std::string_view name) const;
    /// The picture of an image item, loaded on first use and shared; null when missing. With a
    /// style sheet it is a restyled copy, shared while something shows it.
    std::shared_ptr<const Picture> ImagePicture(std::string_view name, std::string_view style = {});

    /// Reads the folder; problems are logged by name and what is valid is kept. Returns false
    /// when the folder or its package.json could not be read at all.
    bool Load();

private:
    void LoadComponentFiles(const std::string& where);

    std::string name_;
    std::filesystem::path folder_;
    eng::Json components_ = eng::Json::object();
    std::map<std::string, std::filesystem::path, std::less<>> images_;
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
};

/// The UI packages in use, and the components and pictures made from them. Packages are added
/// by resource path ("UI/Game", under the assets folder) or by an absolute folder path.
class Packages {
public:
    /// Adds a package and returns it; adding one that is already there returns it unchanged.
    /// Null (logged) when the folder cannot be read.
    static Package* Add(std::string_view path);
    /// Removes a package by path or name; components made from it stay as they are.
    static bool Remove(std::string_view pathOrName);
    /// The package of that name, or null.
    static Package* Find(std::string_view name);
    /// Removes every package (tests).
    static void Clear();

    /// Creates a component of a package; null (logged) when the package or component is
    /// missing. A package that is not added yet is added from "UI/<package>" first.
    static std::unique_ptr<Component> Create(std::string_view package, std::string_view component);
    /// Creates a component from an item url ("ui://Game/Cell").
    static std::unique_ptr<Component> CreateFromUrl(std::string_view url);
    /// Creates a component of a package as T (a Button, a List...); null when it is another kind.
    template <class T>
    static std::unique_ptr<T> CreateAs(std::string_view package, std::string_view component) {
        auto created = Create(package, component);
        if (auto* typed = dynamic_cast<T*>(created.get())) {
            created.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    /// The picture of an image item url, restyled by `style` when given (see LoadPictureFile);
    /// null (logged) when missing.
    static std::shared_ptr<const Picture> GetPicture(std::string_view url, std::string_view style = {});
    /// Splits "ui://Pkg/Item" into package and item; nullopt when malformed.
    static std::optional<std::pair<std::string, std::string>> ParseUrl(std::string_view url);
    /// Makes an item url.
    static std::string Url(std::string_view package, std::string_view item);

    /// Replaces how picture files are loaded (the renderer's loader by default).
    static void SetPictureLoader(PictureLoader loader);
    /// Loads a picture file through the current loader.
    static std::shared_ptr<const Picture> LoadPicture(const std::filesystem::path& file,
                                                      std::string_view style = {});
};

} // namespace tk
