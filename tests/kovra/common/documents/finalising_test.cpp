#include "kovra/common/documents/finalising.h"

#include "platform/forms/window/window_host.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

// The road with a posting that only notes what it is given, over a document that no window shows. The user answers
// from the script.
class FinalisingRoad : public CompanyTest {
protected:
    FinalisingRoad() { document.GoTo(order); }

    FinalisePolicy PostingThatMakes(const std::optional<Finalised>& made) {
        return {.question = "Finalise order %1 ?",
                .post = [this, made](Company&, const TranKey& live, const PostingDate&) {
                    posted.push_back(live);
                    return made;
                }};
    }

    platform::WindowHost host;
    WindowRegistry registry;
    Office office{company, host, registry};
    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
    const TranKey order = AddOrder(company, acme, {{slate, 1, "A1", 100}});
    const TranKey backOrder = AddOrder(company, acme, {{slate, 2, "A1", 100}});
    Document document{office, {.window = "fOrder", .kind = TranKind::Order}};
    std::vector<TranKey> posted;
    int windowSteps = 0;
    const std::function<void()> windowStep = [this] { ++windowSteps; };
};

TEST_F(FinalisingRoad, ARefusingCheckOrANoPostsNothingAndANothingPostedTakesNoStepFurther) {
    FinalisePolicy policy = PostingThatMakes(Finalised{order, backOrder});
    policy.checks = {[](Document& checked) {
        if (checked.tTran.Get(Tran.OrderNo).isEmpty())
            Stop("An order number first.");
    }};
    EXPECT_THROW(FinaliseDocument(document, policy, windowStep), VQ_Error);

    document.ChangeHeader({{Tran.OrderNo, "Q-1"}});
    prompts.WillAnswer(false);
    EXPECT_FALSE(FinaliseDocument(document, policy, windowStep));
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre(QString("Finalise order %1 ?").arg(order.no)));
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_EQ(company.Lookup(Tran.OrderNo, order), "Q-1") << "saved before the checks";

    prompts.WillAnswer(true);
    EXPECT_FALSE(FinaliseDocument(document, PostingThatMakes(std::nullopt), windowStep));
    EXPECT_THAT(posted, ElementsAre(order));
    EXPECT_EQ(windowSteps, 0);
    EXPECT_EQ(document.Key(), order);
}

TEST_F(FinalisingRoad, WhatThePostingGivesNextIsWhereTheDocumentGoesOn) {
    prompts.WillAnswer(true);
    const std::optional<Finalised> made =
        FinaliseDocument(document, PostingThatMakes(Finalised{order, backOrder}), windowStep);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->next, backOrder);
    EXPECT_THAT(posted, ElementsAre(order));
    EXPECT_EQ(windowSteps, 1);
    EXPECT_EQ(document.Key(), backOrder);
}

}  // namespace
}  // namespace kovra
