#pragma once
// One logged visit of a geocache, which it names by code only.
//
// Stored form: code, type (signed 32-bit), time (signed 32-bit seconds since 1970), comment,
// three optional doubles, a flag byte and an optional text. Texts are UTF-8 in every data
// version: the visit sets the stream's encoding, which stays set.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "THR/thr_Stack.h"

#include <cstdint>
#include <string>

namespace odb
{
class GeocacheVisit_t
{
public:
    enum VisitType_t : std::int32_t
    {
        eNone = 0,
        eFound = 1,
        eNotFound = 2,
        // Never the latest visit of a geocache.
        eOther = 3
    };

    // Type none at the current time.
    GeocacheVisit_t() = default;
    GeocacheVisit_t(const std::wstring& code, VisitType_t type, const glo::Time_t& time,
                    const std::wstring& comment, const glo::Optional_t<double>& extraValue1,
                    const glo::Optional_t<double>& extraValue2,
                    const glo::Optional_t<double>& extraValue3, bool extraFlag,
                    const glo::Optional_t<std::wstring>& extraText);

    const std::wstring& Code() const { return mCode; }
    VisitType_t VisitType() const { return mVisitType; }
    const glo::Time_t& Time() const { return mTime; }
    const std::wstring& Comment() const { return mComment; }
    const glo::Optional_t<double>& ExtraValue1() const { return mExtraValue1; }
    const glo::Optional_t<double>& ExtraValue2() const { return mExtraValue2; }
    const glo::Optional_t<double>& ExtraValue3() const { return mExtraValue3; }
    bool ExtraFlag() const { return mExtraFlag; }
    const glo::Optional_t<std::wstring>& ExtraText() const { return mExtraText; }

    // The code is "OX" and at least one more character.
    bool IsOpenCache() const;

    // A type outside 1 to 3 reads as none, a negative time as 0. Reads into a fresh visit and
    // assigns it only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

private:
    std::wstring mCode;
    VisitType_t mVisitType = eNone;
    glo::Time_t mTime;
    std::wstring mComment;
    glo::Optional_t<double> mExtraValue1;
    glo::Optional_t<double> mExtraValue2;
    glo::Optional_t<double> mExtraValue3;
    bool mExtraFlag = false;
    glo::Optional_t<std::wstring> mExtraText;
};

thr::Stack_t& operator<<(thr::Stack_t& stack, const GeocacheVisit_t& visit);
thr::Stack_t& operator>>(thr::Stack_t& stack, GeocacheVisit_t& visit);
} // namespace odb
