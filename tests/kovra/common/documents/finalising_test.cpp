/*
 * Checks the order in which a document is finalised: it is saved, the policy's checks run, the
 * question is asked, the posting is made, and then the window's own step and the move to the next
 * document follow. A stop at any stage must keep the later ones from happening.
 */
#include "kovra/common/documents/finalising.h"

#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

// The road with a posting that only notes what it is given, over a document that no window shows.
class FinalisingRoad : public OfficeTest {
protected:
    FinalisingRoad() { document.GoTo(order); }

    // The parameter hides the member of the same name, and the lambda keeps its own copy of it,
    // while the keys it is given are noted in the fixture.
    FinalisePolicy PostingThatMakes(const std::optional<Finalised>& made) {
        return {.question = "Finalise order %1 ?",
                .post = [this, made](Company&, const TranKey& live, const PostingDate&) {
                    posted.push_back(live);
                    return made;
                }};
    }
    // The question is still open when this returns, so the policy is captured by value. The result
    // is ready only after the caller has answered.
    Robot& Finalise(const FinalisePolicy& policy) {
        return user.Do([this, policy] { made = FinaliseDocument(document, policy, [this] { ++windowSteps; }); });
    }
    QString Question() const { return QString("Finalise order %1 ?").arg(order.no); }

    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
    const TranKey order = AddOrder(company, acme, {{slate, 1, "A1", 100}});
    const TranKey backOrder = AddOrder(company, acme, {{slate, 2, "A1", 100}});
    Document document{office, {.window = "fOrder", .kind = TranKind::Order}};
    std::optional<Finalised> made;
    std::vector<TranKey> posted;
    int windowSteps = 0;
};

TEST_F(FinalisingRoad, ARefusingCheckOrANoPostsNothingAndWhatPostsNothingGoesNoFurther) {
    FinalisePolicy policy = PostingThatMakes(Finalised{order, backOrder});
    // Throws while the order number is empty, before any question appears.
    policy.checks = {[](Document& checked) {
        if (checked.tTran.Get(Tran.OrderNo).isEmpty())
            Stop("An order number first.");
    }};
    EXPECT_THROW(Finalise(policy), VQ_Error);

    document.ChangeHeader({{Tran.OrderNo, "Q-1"}});
    Finalise(policy).Answer(Question(), No);
    EXPECT_FALSE(made);
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_EQ(company.Lookup(Tran.OrderNo, order), "Q-1") << "saved before the checks";

    // The posting runs here but reports nothing made, so the window step is skipped and the
    // document stays on its order.
    Finalise(PostingThatMakes(std::nullopt)).Answer(Question(), Yes);
    EXPECT_FALSE(made);
    EXPECT_THAT(posted, ElementsAre(order));
    EXPECT_EQ(windowSteps, 0);
    EXPECT_EQ(document.Key(), order);
}

TEST_F(FinalisingRoad, WhatThePostingGivesNextIsWhereTheDocumentGoesOn) {
    // The posting names the back order as next, and the document moves there after one window
    // step.
    Finalise(PostingThatMakes(Finalised{order, backOrder})).Answer(Question(), Yes);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->next, backOrder);
    EXPECT_THAT(posted, ElementsAre(order));
    EXPECT_EQ(windowSteps, 1);
    EXPECT_EQ(document.Key(), backOrder);
}

}  // namespace
}  // namespace kovra
