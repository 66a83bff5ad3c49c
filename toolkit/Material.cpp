/*
 * Keeps shader properties in a flat list searched by name. The setters overwrite an entry or
 * append one, so a name occurs once; an entry holds both a colour and a number, and the getters
 * fall back to transparent or 0.
 */
#include "toolkit/Material.h"

#include <cmath>

namespace tk {

Material::Property* Material::Find(std::string_view name) {
    for (Property& p : properties_)
        if (p.name == name)
            return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
    if (Property* p = Find(name)) {
        p->color = value;
        return;
    }
    properties_.push_back({std::string(name), value, 0});
}

void Material::SetFloat(std::string_view name, float value) {
    if (Property* p = Find(name)) {
        p->number = value;
        return;
    }
    properties_.push_back({std::string(name), Color{0, 0, 0, 0}, value});
}

Color Material::GetColor(std::string_view name) const {
    const Property* p = Find(name);
    return p != nullptr ? p->color : Color{0, 0, 0, 0};
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    return p != nullptr ? p->number : 0;
}

// With a sweep of 2 s and an interval of 3 s the period is 5 s: time 6 has phase 1 and gives 0.5,
// time 8 has phase 3 and gives -1. A negative interval counts as 0.
float Material::FlashProgress(double time) const {
    const double sweep = GetFloat("_LoopTime");
    const double period = sweep + std::max(0.0f, GetFloat("_Interval"));
    if (!(sweep > 0) || time < 0)
        return -1;
    const double phase = std::fmod(time, period);
    return phase < sweep ? static_cast<float>(phase / sweep) : -1;
}

} // namespace tk
