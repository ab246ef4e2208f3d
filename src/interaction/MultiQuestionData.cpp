/*
 * Keeps the used marks of topics in the user data. DeriveIds must run before Used, SetUsed or
 * AllUsed, because the saved keys are built from the ids.
 */
#include "interaction/MultiQuestionData.h"

#include "core/SavedKeys.h"
#include "core/UserData.h"

namespace MultiQuestion {

bool MultiQuestionData::Question::Used() const {
    return UserData::GetBool(SavedKeys::QuestionUsedKey(id), false);
}

void MultiQuestionData::Question::SetUsed(bool used) const {
    UserData::SetBool(SavedKeys::QuestionUsedKey(id), used);
}

void MultiQuestionData::DeriveIds() {
    // Ids follow list order, so reordering topics moves saved marks between them.
    for (std::size_t i = 0; i < Questions.size(); ++i)
        Questions[i].id = ID + "-" + std::to_string(i);
}

bool MultiQuestionData::AllUsed() const {
    // An empty list counts as all used.
    for (const Question& q : Questions) {
        if (!q.Used()) return false;
    }
    return true;
}

}  // namespace MultiQuestion
