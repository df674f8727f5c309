// form of Info
