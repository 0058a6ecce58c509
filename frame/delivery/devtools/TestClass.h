#pragma once
#include <array>
#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/Vector3.h"

namespace Engine {
class GameObject;
}

namespace Korvane::Delivery {

// A sample record for the developer dump.
struct TestClass {
    std::string myString;
    Engine::GameObject* go = nullptr;
    std::string go_id;
    Engine::Vector3 somePosition{};
    Engine::Color color;
    std::array<int, 3> myArray{1, 2, 3};
};

}  // namespace Korvane::Delivery
