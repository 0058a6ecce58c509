/*
 * Models a contest prize as a value whose private members are set by the constructor and read
 * through accessors. The runners-up variant passes the shared values to its base and adds a winner
 * count. Both compare member by member, so two prizes are equal when all their values match.
 */
#pragma once
#include <string>

#include "server/entity/PrizeCategory.h"

namespace Korvane::Entity {

// An announced prize of a contest.
class PrizeEntity {
public:
    PrizeEntity() = default;
    // The texts are taken by value and moved into place. Inside the parentheses each name means
    // the parameter, outside them the member.
    PrizeEntity(PrizeCategory category, std::string name, std::string description, std::string claimInstructions,
                std::string moreInfoUrl)
        : category(category),
          name(std::move(name)),
          description(std::move(description)),
          claimInstructions(std::move(claimInstructions)),
          moreInfoUrl(std::move(moreInfoUrl)) {}

    PrizeCategory Category() const { return category; }
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
    const std::string& ClaimInstructions() const { return claimInstructions; }
    const std::string& MoreInfoUrl() const { return moreInfoUrl; }

    // This public member takes part in operator== as well, so a prize differs from its copy once
    // this text is filled in on one of them.
    std::string ClaimInstructionsCategory;  // filled by member name after construction

    bool operator==(const PrizeEntity&) const = default;

private:
    PrizeCategory category = PrizeCategory::Cash;
    std::string name;
    std::string description;
    std::string claimInstructions;
    std::string moreInfoUrl;
};

// The runners-up prize: a prize and how many players receive it.
class ConsolationPrizeEntity : public PrizeEntity {
public:
    ConsolationPrizeEntity() = default;
    ConsolationPrizeEntity(PrizeCategory category, std::string name, std::string description,
                           std::string claimInstructions, int32_t amountOfWinners, std::string moreInfoUrl)
        : PrizeEntity(category, std::move(name), std::move(description), std::move(claimInstructions),
                      std::move(moreInfoUrl)),
          amountOfWinners(amountOfWinners) {}

    int32_t AmountOfWinners() const { return amountOfWinners; }

    // Compares the base part first and then the count. Comparing through PrizeEntity references
    // leaves the count out.
    bool operator==(const ConsolationPrizeEntity&) const = default;

private:
    int32_t amountOfWinners = 0;
};

}  // namespace Korvane::Entity
