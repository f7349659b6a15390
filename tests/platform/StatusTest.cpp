#include "platform/Status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "tests/support/BuildKind.h"

namespace {

TEST(StatusTest, SuccessIsCodeZero) {
    EXPECT_TRUE(TStatus().IsOk());
    EXPECT_EQ(TStatus().Code(), errSuccess);
    EXPECT_TRUE(TStatus(errSuccess).IsOk());
    EXPECT_FALSE(TStatus(errAccessDenied).IsOk());
    EXPECT_EQ(TStatus(errAccessDenied).Code(), errAccessDenied);
}

TEST(StatusTest, NotFoundIsAMissingFileOrFolder) {
    const struct {
        uint32_t Code;
        bool NotFound;
    } rows[] = {
        {errSuccess, false},      {errFileNotFound, true}, {errPathNotFound, true},
        {errAccessDenied, false}, {errInvalidName, false}, {errNoMoreFiles, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TStatus(row.Code).IsNotFound(), row.NotFound) << row.Code;
}

TEST(ResultTest, HoldsTheValueOrTheFailure) {
    const TResult<std::string> value = std::string("data");
    EXPECT_TRUE(value.IsOk());
    EXPECT_EQ(value.Value(), "data");
    EXPECT_EQ(value->size(), 4u);

    const TResult<std::string> failure = TStatus(errFileNotFound);
    EXPECT_FALSE(failure.IsOk());
    EXPECT_EQ(failure.Status().Code(), errFileNotFound);
    EXPECT_EQ(failure.Value(), "") << "a failure's value is the neutral one";
}

TEST(ResultTest, TakesWhatConvertsToTheValue) {
    struct TBase {
        virtual ~TBase() = default;
        virtual int Kind() const { return 0; }
    };
    struct TDerived : TBase {
        int Kind() const override { return 1; }
    };
    TResult<std::unique_ptr<TBase>> result = std::make_unique<TDerived>();
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result.Value()->Kind(), 1);
    const std::unique_ptr<TBase> taken = std::move(result.Value());
    EXPECT_EQ(taken->Kind(), 1);
}

}  // namespace
