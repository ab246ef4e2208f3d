#pragma once

#include <string>
#include <vector>

#include "interaction/ConversationLink.h"
#include "platform/engine/Reflect.h"

namespace MultiQuestion {

// A menu of topics the player may ask someone about: a JSON data asset under
// content/data/Questions/. Each topic's button text is its key, resolved through the language
// handler (for Persian the text itself, in reading order); choosing it plays its answer
// conversation and marks the topic used for good. Example:
//
//   {"ID": "E02_Malook_Cistern", "WithCloseQuestions": true,
//    "Questions": [{"QuestionTitleCode": "آب‌انبار کجاست؟",
//                   "Data": "data/Conversations/E02_Malook_Where.json"}]}
struct MultiQuestionData {
    struct Question {
        // ID + "-" + the topic's index: derived when the set is opened, never written.
        std::string id;
        std::string QuestionTitleCode;
        interaction::ConversationAsset Data;

        // Saved per player under id + "-Used".
        bool Used() const;
        void SetUsed(bool used) const;

        static void Describe(engine::Fields<Question>& f) {
            f.Field("QuestionTitleCode", &Question::QuestionTitleCode)
                .Field("Data", &Question::Data);
        }
    };

    std::string ID;
    std::vector<Question> Questions;
    bool WithCloseQuestions = false;

    void DeriveIds();
    bool AllUsed() const;

    static void Describe(engine::Fields<MultiQuestionData>& f) {
        f.Field("ID", &MultiQuestionData::ID)
            .Field("Questions", &MultiQuestionData::Questions)
            .Field("WithCloseQuestions", &MultiQuestionData::WithCloseQuestions);
    }
};

}  // namespace MultiQuestion
