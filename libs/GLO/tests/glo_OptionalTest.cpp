#include "GLO/glo_Optional.h"
#include "GLO/glo_Extensible.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

namespace
{
template <class T> glo::Optional_t<T> Known(const T& value)
{
    return glo::Optional_t<T>(value);
}

struct Base_t
{
    virtual ~Base_t() = default;
    int mValue = 0;
};

struct Derived_t : Base_t
{
};
} // namespace

TEST(Optional, ComparesUnknownBeforeEveryKnownValue)
{
    using O = glo::Optional_t<unsigned int>;
    const struct
    {
        O a;
        O b;
        bool equal;
        bool less;
    } cases[] = {
        {O(), O(), true, false},
        {O(), Known(0u), false, true},
        {Known(0u), O(), false, false},
        {Known(1u), Known(1u), true, false},
        {Known(1u), Known(0xFFFFFFFFu), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        EXPECT_EQ(c.a.Equal(c.b), c.equal);
        EXPECT_EQ(c.a.LessThan(c.b), c.less);
    }

    EXPECT_TRUE(O().LessThan(0u));
    EXPECT_FALSE(O().GreaterThan(0u));
    EXPECT_FALSE(O().Equal(0u));
    EXPECT_TRUE(Known(2u).GreaterThan(1u));
    EXPECT_TRUE(Known(2u).Equal(2u));
}

TEST(Optional, HeapValuesCompareAndCopyDeeply)
{
    glo::Optional_t<std::wstring> a(std::wstring(L"ab"));
    glo::Optional_t<std::wstring> b(a);
    b = std::wstring(L"abc");
    EXPECT_EQ(a.Value(), L"ab");
    EXPECT_TRUE(a.LessThan(b));
    EXPECT_FALSE(b.LessThan(a));

    b.MakeUnknown();
    EXPECT_FALSE(b.IsKnown());
    b.Assign(b);
    EXPECT_FALSE(b.IsKnown());
    a.Assign(a);
    EXPECT_EQ(a.Value(), L"ab");
    a = b;
    EXPECT_FALSE(a.IsKnown());
}

TEST(Optional, ABecomesKnownAgainWithTheNewValueOnly)
{
    glo::Optional_t<double> value(1.5);
    value.MakeUnknown();
    value.Value(2.5);
    EXPECT_EQ(value.Value(), 2.5);
}

TEST(Optional, AdoptsAHeapObjectAndKeepsItsType)
{
    glo::Optional_t<Base_t> adopted(static_cast<Base_t*>(new Derived_t));
    Base_t changed;
    changed.mValue = 3;
    adopted.Value(changed);
    EXPECT_NE(dynamic_cast<const Derived_t*>(&adopted.Value()), nullptr);
    EXPECT_EQ(adopted.Value().mValue, 3);

    EXPECT_FALSE(glo::Optional_t<Base_t>(static_cast<Base_t*>(nullptr)).IsKnown());
}

TEST(Optional, AMoveHandsAHeapValueOverAndCopiesAValueInPlace)
{
    glo::Optional_t<std::wstring> text(std::wstring(L"a text longer than a short string holds"));
    const std::wstring* const held = &text.Value();
    glo::Optional_t<std::wstring> moved(std::move(text));
    EXPECT_FALSE(text.IsKnown());
    EXPECT_EQ(&moved.Value(), held);

    glo::Optional_t<std::wstring> assigned(std::wstring(L"old"));
    assigned = std::move(moved);
    EXPECT_EQ(&assigned.Value(), held);
    EXPECT_FALSE(moved.IsKnown());
    assigned = std::move(moved);
    EXPECT_FALSE(assigned.IsKnown());

    glo::Optional_t<Base_t> adopted(static_cast<Base_t*>(new Derived_t));
    glo::Optional_t<Base_t> taker;
    taker = std::move(adopted);
    EXPECT_NE(dynamic_cast<const Derived_t*>(&taker.Value()), nullptr);

    glo::Optional_t<double> number(2.5);
    glo::Optional_t<double> copied(std::move(number));
    EXPECT_EQ(number.Value(), 2.5);
    EXPECT_EQ(copied.Value(), 2.5);

    static_assert(std::is_nothrow_move_constructible_v<glo::Optional_t<std::wstring>> &&
                  std::is_nothrow_move_assignable_v<glo::Optional_t<std::wstring>>);
}

TEST(OptionalDeathTest, ReadingAnUnknownValueHalts)
{
    EXPECT_DEATH(glo::Optional_t<int>().Value(), "glo_Optional.h");
    EXPECT_DEATH(glo::Optional_t<std::string>().Value(), "glo_Optional.h");
}

TEST(Extensible, CopiesCloneTheExtensions)
{
    using IntExtension_t = glo::ValueExtension_t<int>;
    glo::Extensible_t record;
    record.SetExtension(1, glo::SmartPtr_t<glo::Extension_t>(new IntExtension_t(5)));

    glo::Extensible_t copy(record);
    EXPECT_NE(copy.GetExtension<IntExtension_t>(1).Get(),
              record.GetExtension<IntExtension_t>(1).Get());
    EXPECT_EQ(copy.GetExtension<IntExtension_t>(1)->Value(), 5);

    copy = glo::Extensible_t();
    EXPECT_EQ(copy.GetExtension<IntExtension_t>(1).Get(), nullptr);
    EXPECT_EQ(record.GetExtension<glo::ValueExtension_t<double>>(1).Get(), nullptr);
    EXPECT_EQ(record.GetExtension<IntExtension_t>(2).Get(), nullptr);
}
