// Placeholder for an area that has no sources yet.
namespace pelio { void EmptyAreaAnchor() {} }
