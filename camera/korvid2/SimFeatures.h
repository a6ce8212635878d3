// The simulated camera's small feature tree: a few categories holding one
// feature of every kind, each checking what it is given as a camera would.
// Thread-safe.
#pragma once

#include "korvid2/Camera.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace korvid2 {

class SimFeatures
{
public:
    explicit SimFeatures(const std::string& serial);

    std::vector<FeatureInfo> list() const;
    int value(const std::string& name, std::string& value) const;
    int setValue(const std::string& name, const std::string& value, std::string& message);

private:
    struct Node
    {
        FeatureInfo info;
        std::vector<std::string> entries; // an enumeration's names
        std::size_t maxLength = 0;        // a string's
    };

    const Node* find(const std::string& name) const;
    static bool accepts(const Node& node, const std::string& value, std::string& message);

    std::vector<Node> nodes;
    mutable std::mutex mutex;
    std::map<std::string, std::string> values;
};

} // namespace korvid2
