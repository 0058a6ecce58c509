// Reading of the last-winner reply.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "home/entity/LastWinnerEntity.h"

namespace Korvane::Entity {

// Beyond the object check the reading is lenient: a text that cannot be read becomes empty, and an
// Id that is missing or does not parse becomes the default Guid. {"Username":"Ann"} therefore
// gives a record with just that name filled in.
std::optional<LastWinnerEntity> LastWinnerEntity::Read(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    LastWinnerEntity out;
    if (auto id = Engine::Json::String(*root, "Id")) out.Id = Engine::Guid::Parse(*id).value_or(Engine::Guid{});
    out.Username = Engine::Json::String(*root, "Username").value_or("");
    out.Photo = Engine::Json::String(*root, "Photo").value_or("");
    out.Prize = Engine::Json::String(*root, "Prize").value_or("");
    return out;
}

}  // namespace Korvane::Entity
