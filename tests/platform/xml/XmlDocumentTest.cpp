/*
 * Checks reading XML through a parsed document and the element handles it gives out: lookup by
 * name, attributes, text, and the result for malformed input. A missing element is an empty handle
 * whose own lookups are empty too, so calls can be chained without a test at each step.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlElement;

TEST(XmlDocumentTest, ReadsChildrenByNameAttributesAndText) {
    auto doc = XmlDocument::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<banners>
  <banner img="a.png" url="http://x/1?a=1&amp;b=2"/>
  <note>Año <![CDATA[<uno>]]> &lt;dos&gt;<b>nested</b></note>
  <banner img="b.png"/>
</banners>)");
    ASSERT_TRUE(doc.ok()) << doc.error();
    XmlElement root = doc.root();
    EXPECT_EQ(root.name(), "banners");
    auto banners = root.children("banner");
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].attribute("img"), "a.png");
    EXPECT_EQ(banners[0].attribute("url"), "http://x/1?a=1&b=2");
    EXPECT_EQ(banners[1].attribute("url"), std::nullopt);
    EXPECT_EQ(banners[1].attributeOr("url", "none"), "none");
    // Counts elements only; the line breaks and spaces between them are not children.
    EXPECT_EQ(root.children().size(), 3u);
    // Joins the element's own text and CDATA with entities decoded; the text inside the nested
    // element is left out.
    EXPECT_EQ(root.child("note").text(), "Año <uno> <dos>");
    // Missing elements chain to empty answers.
    EXPECT_FALSE(root.child("missing"));
    EXPECT_EQ(root.child("missing").child("x").attribute("y"), std::nullopt);
    EXPECT_TRUE(root.child("missing").children().empty());
}

TEST(XmlDocumentTest, ElementsOutliveTheDocumentObject) {
    XmlElement banner;
    {
        // The temporary root is gone as well, so the handle itself must keep the parsed data
        // alive.
        auto doc = XmlDocument::parse("<r><banner img='kept.png'/></r>");
        banner = doc.root().child("banner");
    }
    EXPECT_EQ(banner.attribute("img"), "kept.png");
}

TEST(XmlDocumentTest, MalformedInputGivesAnErrorResult) {
    // Empty and blank input count as malformed, since a document needs a root element.
    for (const char* text :
         {"", "   ", "<a><b></a>", "<a", "not xml at all", "<a x=1/>", "<a>x</b>", "\xff\xfe<"}) {
        SCOPED_TRACE(text);
        auto doc = XmlDocument::parse(text);
        EXPECT_FALSE(doc.ok());
        EXPECT_FALSE(doc.error().empty());
        EXPECT_FALSE(doc.root());
        // A failed document can be queried like an empty one.
        EXPECT_TRUE(doc.root().children("banner").empty());
    }
}
