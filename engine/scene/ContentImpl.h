#pragma once
// Inside the content loader: the steps shared by the files that build scenes, apply fields and
// read recipes. Only those files include it; the JSON type is forward-declared here, since the
// full library header is slow to compile.
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Content.h"

namespace engine {

struct Content::Impl {
    using json = nlohmann::json;

    static constexpr int kMaxTemplateDepth = 16;

    struct Ctx {
        World& world;
        Content& content;
        std::string file;
        int depth = 0;
        std::vector<Object*> roots;
        // Reference fields, resolved once the whole file exists.
        std::vector<std::function<bool(Ctx&, std::string&)>> refs;
    };

    // Files and JSON text.
    static bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, json& out, std::string& error);
    // A value cut short for messages.
    static std::string Describe(const json& v);

    // The scene tree.
    static std::string Where(Ctx& c, Object& o, std::string_view field);
    static Object* Resolve(Ctx& c, std::string_view path);
    static Object* BuildNode(Ctx& c, const json& node, Object* parent, std::string& error);
    static Object* BuildTemplateInstance(Ctx& c, const json& path, Object* parent, std::string& error);
    // Builds a template's tree under `parent`, references resolved within the template.
    static Object* BuildDesc(World& w, Content& content, const TemplateDesc& desc, Object* parent, int depth,
                             std::string& error);
    static bool ResolveAll(Ctx& c, std::string& error);
    static bool BuildRoots(Ctx& c, const json& doc, std::vector<Object*>& roots, std::string& error);

    // JSON to fields.
    static bool Number(const json& v, double& out);
    static bool Floats(const json& v, std::size_t n, float* out);
    static bool ParseColor(const json& v, Color& c);
    static bool ParseArg(const json& v, ArgValue& arg);
    static bool ApplyRecord(Ctx& c, void* record, void (*describe)(void*, Fields&), const json& v,
                            Object& o, const std::string& field, std::string& error);
    static bool Apply(Ctx& c, const FieldInfo& f, const json& v, Object& o, const std::string& field,
                      std::string& error);
    static bool ApplyCall(Ctx& c, CallBinding& call, const json& v, Object& o, const std::string& field,
                          std::string& error);
    static bool ApplyComponent(Ctx& c, const json& node, Object& o, std::string& error);
    static bool ApplyTransform(Ctx& c, const json& node, Object& o, std::string& error);
};

}  // namespace engine
